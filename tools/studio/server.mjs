#!/usr/bin/env node
// The stand-in studio server: plays the studio on loopback for tests and local runs.
// `node server.mjs --help` lists its commands and options; README.md describes the control
// calls and the faults that tests can script.
import { ensureAuthority, ensureServerCertificate } from './lib/authority.mjs';
import { parseOptions, usage } from './lib/options.mjs';
import { startStudio } from './lib/studio.mjs';

async function main(argv) {
  const options = parseOptions(argv);
  if (options.help) {
    process.stdout.write(usage);
    return;
  }
  if (options.command === 'ca') {
    const authority = await ensureAuthority(options.state);
    process.stdout.write(`${authority.certPath}\n`);
    return;
  }
  if (options.command === 'certificate') {
    const server = await ensureServerCertificate(options.state);
    process.stdout.write(`${server.certPath}\n`);
    return;
  }
  let studio = null;
  const stop = async () => {
    setTimeout(() => process.exit(0), 2000).unref();
    await studio?.stop();
    process.exit(0);
  };
  process.once('SIGTERM', stop);
  process.once('SIGINT', stop);
  studio = await startStudio(options);
  // Whoever started the studio reads this first line; nothing else is written to stdout.
  process.stdout.write(`${JSON.stringify(studio.announcement)}\n`);
}

main(process.argv.slice(2)).catch((err) => {
  process.stderr.write(`studio: ${err.message}\n`);
  process.exit(err.exitCode ?? 1);
});

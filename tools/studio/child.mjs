// Starts the stand-in studio as a child process, for test suites that live outside this
// folder: resolves once it listens, with its announcement and a stop that waits for its end.
import { spawn } from 'node:child_process';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

// Not `new URL('./server.mjs', import.meta.url)`: bundlers rewrite that form into an asset
// address.
const server = path.join(path.dirname(fileURLToPath(import.meta.url)), 'server.mjs');

export async function startStudioProcess(args = ['--port', '0', '--http-port', '0']) {
  const child = spawn(process.execPath, [server, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const firstLine = new Promise((resolve) => createInterface({ input: child.stdout }).once('line', resolve));
  const line = await Promise.race([
    firstLine,
    exited.then((code) => Promise.reject(new Error(`the studio exited with ${code} before it listened:\n${stderr}`))),
  ]);
  const announcement = JSON.parse(line);
  return {
    announcement,
    httpsOrigin: `https://localhost:${announcement.port}`,
    httpOrigin: announcement.httpPort === null ? null : `http://localhost:${announcement.httpPort}`,
    stderr: () => stderr,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await exited;
    },
  };
}

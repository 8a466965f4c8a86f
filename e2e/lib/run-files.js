// Runs a layer's test files with node's test runner, a bounded number of files (each with its
// own browser) at once, so that a busy machine slows the tests down rather than starving them.
//
//   node lib/run-files.js [node --test options] <folder or file>...
//
// QM_BROWSERS sets how many files run at once; by default half the machine's cores, at least one.
import { spawnSync } from 'node:child_process';
import { availableParallelism } from 'node:os';

// An outer bound on one whole file. Each test's watchdog and each group's set-up and tear-down
// limit stop a hang long before this, naming what hung; this only ends what escapes them.
const FILE_LIMIT_MS = 30 * 60_000;

function browserCount(setting) {
  if (setting === undefined || setting === '') return Math.max(1, Math.floor(availableParallelism() / 2));
  if (!/^[1-9][0-9]*$/.test(setting)) {
    console.error(`QM_BROWSERS must be a whole number of at least 1, not "${setting}"`);
    process.exit(2);
  }
  return Number(setting);
}

const browsers = browserCount(process.env.QM_BROWSERS);
// A test stopped by its watchdog may leave its body still waiting on something; once every
// test and hook of a file is done, the file's process ends anyway.
const run = spawnSync(process.execPath, [
  '--test',
  '--test-force-exit',
  `--test-concurrency=${browsers}`,
  `--test-timeout=${FILE_LIMIT_MS}`,
  ...process.argv.slice(2),
], { stdio: 'inherit' });

if (run.error) throw run.error;
if (run.signal) process.kill(process.pid, run.signal);
process.exitCode = run.status ?? 1;

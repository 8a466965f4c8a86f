// A browser test's own time limit, and what a failed test tells the terminal. node's runner
// prints a failed test's error under the test's name; the error made here also says where the
// test's screenshot and output were left and quotes the last lines of that output, so a run
// on a busy machine can be read from the terminal alone.
import { withDeadline } from './wait.js';

// Past its watchdog a test still has this long to save its screenshot and output before the
// runner's own timeout, whose message names nothing, would cancel it.
export const REPORT_GRACE_MS = 20_000;

const LAST_LINES = 15;

// Runs a test's body under its limit; a body still running then fails naming the test.
export function underWatchdog(testName, limitMs, body) {
  return withDeadline(Promise.resolve().then(body), limitMs, `the watchdog stopped test "${testName}"`);
}

// The error a failed test ends with: the first line of what failed it, the files it left, any
// notes (what the page reported) and the last lines of its output (`source` says whose); the
// original error, whole, as its cause.
export function failureReport(testName, error, { files, notes = [], lines, source }) {
  const first = (error instanceof Error ? error.message : String(error)).split('\n')[0];
  const report = [`test "${testName}" failed: ${first}`, ...files.map((file) => `  left ${file}`)];
  report.push(...notes.map((note) => `  ${note}`));
  const tail = lines.flatMap((line) => line.split('\n')).slice(-LAST_LINES);
  const count = tail.length === 1 ? 'line' : `${tail.length} lines`;
  if (tail.length > 0) report.push(`  the last ${count} of ${source}:`, ...tail.map((line) => `    ${line}`));
  else report.push(`  nothing in ${source}`);
  return new Error(report.join('\n'), { cause: error });
}

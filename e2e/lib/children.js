// Child processes of a test file. Each is started in its own process group so that stopping
// it also stops what it started (the driver starts the launcher, the launcher its web
// processes). Whatever is still running when the test process ends is killed by group id.
import { spawn } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';

import { groupMembers } from './procfs.js';

const running = new Set();

function killGroup(pid, signal) {
  try {
    process.kill(-pid, signal);
  } catch (error) {
    if (error.code !== 'ESRCH') throw error;
  }
}

function groupAlive(pid) {
  return groupMembers(pid).length > 0;
}

process.on('exit', () => {
  for (const child of running) killGroup(child.pid, 'SIGKILL');
});
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.once(signal, () => {
    for (const child of running) killGroup(child.pid, 'SIGKILL');
    process.exit(128 + (signal === 'SIGINT' ? 2 : 15));
  });
}

// Output of the child is kept (up to a limit) for failure reports.
export function startChild(command, args, { env, extraFds = 0, maxLogBytes = 4 << 20 } = {}) {
  const stdio = ['ignore', 'pipe', 'pipe', ...Array(extraFds).fill('pipe')];
  const child = spawn(command, args, { env, stdio, detached: true });
  const log = { text: '', dropped: 0 };
  const keep = (chunk) => {
    const text = chunk.toString('utf8');
    if (log.text.length + text.length > maxLogBytes) log.dropped += text.length;
    else log.text += text;
  };
  child.stdout.on('data', keep);
  child.stderr.on('data', keep);
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  const spawned = new Promise((resolve, reject) => {
    child.once('spawn', resolve);
    child.once('error', reject);
  });
  running.add(child);
  const handle = { child, pid: child.pid, log, exited, spawned, ended: null };
  exited.then((how) => {
    running.delete(child);
    handle.ended = how;
  });
  return handle;
}

// Asks the whole group to stop, then kills what is left.
export async function stopChild(handle, { graceMs = 3_000 } = {}) {
  if (!handle?.pid) return;
  killGroup(handle.pid, 'SIGTERM');
  const deadline = Date.now() + graceMs;
  while (groupAlive(handle.pid) && Date.now() < deadline) await sleep(50);
  killGroup(handle.pid, 'SIGKILL');
  await Promise.race([handle.exited, sleep(graceMs)]);
  running.delete(handle.child);
}

// CPU time of process trees and their threads, read from /proc. Figures are cores: CPU
// seconds per second of wall time.
import { readdirSync, readFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';

const ticks = 100; // USER_HZ on Linux

function stat(pid, task = null) {
  try {
    const text = readFileSync(task ? `/proc/${pid}/task/${task}/stat` : `/proc/${pid}/stat`, 'utf8');
    const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
    const comm = text.slice(text.indexOf('(') + 1, text.lastIndexOf(')'));
    return { pid, comm, ppid: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]) };
  } catch {
    return null;
  }
}

export function parentOf(pid) {
  return stat(pid)?.ppid ?? null;
}

export function commandLine(pid) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').join(' ');
  } catch {
    return '';
  }
}

/** `root` and every process below it, except the trees rooted at `without`. */
export function tree(root, without = []) {
  const all = readdirSync('/proc').filter((n) => /^\d+$/.test(n)).map((n) => stat(Number(n))).filter(Boolean);
  const found = [root];
  for (let i = 0; i < found.length; i += 1) {
    for (const p of all) if (p.ppid === found[i] && !without.includes(p.pid)) found.push(p.pid);
  }
  return found;
}

// Each thread's CPU ticks, keyed by "process[pid]/thread[tid]".
function threadTicks(pids) {
  const out = new Map();
  for (const pid of pids) {
    const proc = stat(pid);
    if (!proc) continue;
    let tasks = [];
    try { tasks = readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const task of tasks) {
      const t = stat(pid, task);
      if (t) out.set(`${proc.comm}[${pid}]/${t.comm}[${task}]`, t.cpu);
    }
  }
  return out;
}

/** Cores that `pids` and, apart, `extra` used over `seconds`, and the busiest threads. */
export async function measureCpu(pids, extra, seconds) {
  const all = [...pids, ...extra];
  const before = threadTicks(all);
  const start = process.hrtime.bigint();
  await sleep(seconds * 1000);
  const after = threadTicks(all);
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  const used = [...after].map(([name, cpu]) => [name, (cpu - (before.get(name) ?? 0)) / ticks / wall]);
  const total = (group) => used.filter(([name]) => group.some((p) => name.includes(`[${p}]/`)))
    .reduce((sum, [, cores]) => sum + cores, 0);
  const threads = used.filter(([, cores]) => cores > 0.005).sort((a, b) => b[1] - a[1]);
  return { cores: total(pids), extra: total(extra), threads };
}

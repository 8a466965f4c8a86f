// The process table as /proc shows it. Zombies are left out: a child whose parent has gone
// may never be reaped here, and it holds nothing.
import { readdirSync, readFileSync, readlinkSync } from 'node:fs';

function readStat(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    // The command name is in parentheses and may itself hold spaces or parentheses.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return { pid, state: fields[0], ppid: Number(fields[1]), pgrp: Number(fields[2]) };
  } catch {
    return null;
  }
}

function exeOf(pid) {
  try {
    return readlinkSync(`/proc/${pid}/exe`);
  } catch {
    return null;
  }
}

export function liveProcesses() {
  const list = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const stat = readStat(Number(name));
    if (stat && stat.state !== 'Z' && stat.state !== 'X') list.push(stat);
  }
  return list;
}

export function groupMembers(pgrp) {
  return liveProcesses().filter((p) => p.pgrp === pgrp);
}

// Live processes in the group running the given executable.
export function processesOf(pgrp, executable) {
  return groupMembers(pgrp).filter((p) => exeOf(p.pid) === executable);
}

// Launcher processes of one test group, wherever they run: a restarted launcher has its own
// session, outside the driver's process group, so it is found by its executable and HOME.
export function launchersWithHome(executable, home) {
  return liveProcesses().filter(({ pid }) => {
    if (exeOf(pid) !== executable) return false;
    try {
      return readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').includes(`HOME=${home}`);
    } catch {
      return false;
    }
  }).map(({ pid }) => pid);
}

// Another start of a group's launcher on the group's folders, as a person opening the launcher
// again would: without the driver, so without the driver's part of the environment.
import { once } from 'node:events';
import path from 'node:path';

import { startChild, stopChild } from './children.js';
import { withDeadline } from './wait.js';

export async function secondStart(launcher, { timeoutMs = 20_000 } = {}) {
  const env = { ...launcher.env };
  delete env.WEBKIT_INSPECTOR_SERVER;
  const second = startChild(launcher.executable, [], { env });
  const closed = once(second.child, 'close');
  try {
    const ended = await withDeadline(second.exited, timeoutMs, 'the second start to end');
    // Its output may still be on the way when it has ended.
    await withDeadline(closed, 10_000, "the second start's output to end");
    return { ...ended, output: second.log.text };
  } finally {
    await stopChild(second);
  }
}

// The one line with which a start leaves a folder that a running launcher has.
export function alreadyRunningLine(launcher, appId = 'com.quillmarsh-games.launcher') {
  const folder = path.join(launcher.folders.data, appId).replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return new RegExp(`^Quillmarsh Launcher is already running for ${folder}\\n$`);
}

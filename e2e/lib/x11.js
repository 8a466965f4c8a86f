// What the X server itself knows about a window, read with xwininfo and xprop (x11-utils).
// It is a witness independent of the launcher's own report: a window manager decides
// decorations and size limits from these properties.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

async function tool(name, args) {
  try {
    const { stdout } = await run(name, args, { timeout: 10_000 });
    return stdout;
  } catch (error) {
    if (error.code === 'ENOENT') throw new Error(`${name} is missing: install the x11-utils package`);
    throw error;
  }
}

// The top-level windows: id, name and geometry.
export async function topLevelWindows(display) {
  const tree = await tool('xwininfo', ['-display', display, '-root', '-children']);
  const windows = [];
  for (const line of tree.split('\n')) {
    const match = /^\s+(0x[0-9a-f]+) (?:"((?:[^"\\]|\\.)*)"|\(has no name\)).*?\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)/.exec(line);
    if (match) {
      windows.push({ id: match[1], name: match[2] ?? null, width: Number(match[3]), height: Number(match[4]) });
    }
  }
  return windows;
}

export async function windowProperties(display, id) {
  return tool('xprop', ['-display', display, '-id', id]);
}

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
export function motifHints(properties) {
  const match = /^_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (.*)$/m.exec(properties);
  if (!match) return null;
  const [flags, functions, decorations] = match[1].split(',').map((v) => Number(v.trim()));
  return { flags, functions, decorations };
}

export function sizeHint(properties, kind) {
  const match = new RegExp(`program specified ${kind} size: (\\d+) by (\\d+)`).exec(properties);
  return match ? { width: Number(match[1]), height: Number(match[2]) } : null;
}

export async function isViewable(display, id) {
  return /Map State: IsViewable/.test(await tool('xwininfo', ['-display', display, '-id', id]));
}

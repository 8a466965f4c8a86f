import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { isViewable, motifHints, sizeHint, topLevelWindows, windowProperties } from '../lib/x11.js';

const TITLE = 'Quillmarsh Launcher';
const MWM_HINTS_DECORATIONS = 1 << 1;

function windowFacts(session) {
  return session.call(() => window.__QUILLMARSH_IPC__.invoke('test:window_facts'));
}

describe('the launcher window', () => {
  const launcher = useLauncher('window');

  async function screenSize(session) {
    return launcher.screen ?? session.executeSync('return { width: screen.width, height: screen.height }');
  }

  // The window of this group's launcher: the display may be shared with other groups.
  async function launcherWindow() {
    const pids = new Set(launcher.launcherProcesses().map((p) => p.pid));
    const windows = await topLevelWindows(launcher.display);
    const found = [];
    for (const w of windows) {
      const properties = await windowProperties(launcher.display, w.id);
      const pid = Number(/^_NET_WM_PID\(CARDINAL\) = (\d+)$/m.exec(properties)?.[1]);
      if (pids.has(pid) && await isViewable(launcher.display, w.id)) found.push({ ...w, properties });
    }
    assert.equal(found.length, 1, `one top-level window of the launcher (pid ${[...pids]}); the X server has ${JSON.stringify(windows)}`);
    return found[0];
  }

  launcher.test('opens at 1280 x 800, centred on the screen', async (session) => {
    const rect = await session.windowRect();
    assert.deepEqual({ width: rect.width, height: rect.height }, { width: 1280, height: 800 });
    const screen = await screenSize(session);
    // Odd leftover space may round either way.
    assert.ok(Math.abs(rect.x - (screen.width - rect.width) / 2) <= 1, `x ${rect.x} centres on ${screen.width}`);
    assert.ok(Math.abs(rect.y - (screen.height - rect.height) / 2) <= 1, `y ${rect.y} centres on ${screen.height}`);
  });

  launcher.test("the shell's own account of the window agrees: undecorated, not maximised, 980 x 640 at least", async (session) => {
    const facts = await windowFacts(session);
    const rect = await session.windowRect();
    const screen = await screenSize(session);
    assert.deepEqual(facts, {
      decorated: false,
      maximized: false,
      width: 1280,
      height: 800,
      minWidth: 980,
      minHeight: 640,
      x: rect.x,
      y: rect.y,
      screenWidth: screen.width,
      screenHeight: screen.height,
    });
  });

  launcher.test('the X server sees one undecorated window titled "Quillmarsh Launcher" with a 980 x 640 minimum', async () => {
    const { properties, name, width, height } = await launcherWindow();
    assert.equal(name, TITLE);
    assert.deepEqual({ width, height }, { width: 1280, height: 800 });
    const hints = motifHints(properties);
    assert.ok(hints, `the window asks the window manager about decorations:\n${properties}`);
    assert.ok(hints.flags & MWM_HINTS_DECORATIONS, `decorations flag set in ${JSON.stringify(hints)}`);
    assert.equal(hints.decorations, 0, 'no native title bar or frame');
    assert.deepEqual(sizeHint(properties, 'minimum'), { width: 980, height: 640 });
    assert.equal(sizeHint(properties, 'maximum'), null, 'no maximum size');
    assert.match(properties, /^_NET_WM_NAME\(UTF8_STRING\) = "Quillmarsh Launcher"$/m);
  });

  launcher.test('the window carries an icon', async () => {
    const { properties } = await launcherWindow();
    assert.ok(/^_NET_WM_ICON\(CARDINAL\) = /m.test(properties), `no _NET_WM_ICON among:\n${properties}`);
  });

  // Last in the group: it leaves the window resized.
  launcher.test('resizing never goes below 980 x 640 and keeps any larger size', async (session) => {
    const cases = [
      { ask: { width: 500, height: 400 }, get: { width: 980, height: 640 }, why: 'both below the minimum' },
      { ask: { width: 979, height: 800 }, get: { width: 980, height: 800 }, why: 'one pixel too narrow' },
      { ask: { width: 1280, height: 639 }, get: { width: 1280, height: 640 }, why: 'one pixel too low' },
      { ask: { width: 980, height: 640 }, get: { width: 980, height: 640 }, why: 'the minimum itself is allowed' },
      { ask: { width: 1100, height: 700 }, get: { width: 1100, height: 700 }, why: 'above the minimum is kept' },
      { ask: { width: 1600, height: 900 }, get: { width: 1600, height: 900 }, why: 'larger than it opened is allowed' },
    ];
    for (const { ask, get, why } of cases) {
      await session.setWindowRect(ask);
      const rect = await session.windowRect();
      assert.deepEqual({ width: rect.width, height: rect.height }, get, `asked ${ask.width} x ${ask.height}: ${why}`);
      const facts = await windowFacts(session);
      assert.deepEqual({ width: facts.width, height: facts.height }, get, `shell's account after ${why}`);
    }
  });
});

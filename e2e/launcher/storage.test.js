import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { describe } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { waitFor } from '../lib/wait.js';

function filesUnder(folder) {
  return readdirSync(folder, { recursive: true });
}

// The two ways the launcher goes away: the driver closes its window, or the page does, as
// the title bar's close button would.
const ENDINGS = [
  { how: 'its session ends', end: (launcher) => launcher.endSession() },
  {
    how: 'the page closes the window',
    end: async (launcher, session) => {
      // The driver may lose the window before it answers; the exit below is what counts.
      await session.executeSync("window.__QUILLMARSH_IPC__.invoke('window:close')").catch(() => {});
      await waitFor(() => launcher.launcherProcesses().length === 0,
        { timeoutMs: 15_000, what: 'the launcher to exit after window:close' });
      await launcher.endSession();
    },
  },
];

describe('web storage across a restart', () => {
  const launcher = useLauncher('storage');

  launcher.test('a local storage key set before the launcher exits is there when it starts again', async (first) => {
    let session = first;
    for (const [i, { how, end }] of ENDINGS.entries()) {
      const key = `e2e-restart-${i}`;
      const value = `kept after ${how}`;
      await session.executeSync('localStorage.setItem(arguments[0], arguments[1])', [key, value]);
      await end(launcher, session);
      assert.equal(launcher.launcherProcesses().length, 0, `the launcher exited when ${how}`);

      session = await launcher.startSession();
      assert.equal(await session.executeSync('return localStorage.getItem(arguments[0])', [key]), value, how);
    }
    const files = filesUnder(launcher.folders.data);
    assert.ok(files.some((f) => /localstorage/i.test(f)), `kept in the user's data folder: ${files.join(', ')}`);
  });
});

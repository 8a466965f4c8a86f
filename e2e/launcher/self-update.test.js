// The launcher updating itself from the window: the build's next-version launcher published at
// the studio is offered in the title bar, installed in place of the running file, and the new
// process comes up. The group runs a copy of the executable, which the update replaces.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, describe } from 'node:test';

import { launcherExecutable, useLauncher } from '../lib/harness.js';
import { PLAYER, storePageSession } from '../lib/page_session.js';
import { launchersWithHome } from '../lib/procfs.js';
import { waitFor } from '../lib/wait.js';
import { isViewable, topLevelWindows } from '../lib/x11.js';

// Built beside the automation executable.
const NEXT = path.join(path.dirname(path.dirname(launcherExecutable())), 'automation-next', 'quillmarsh-launcher');
const NEXT_VERSION = /"version": "([^"]+)"/.exec(readFileSync(NEXT, 'latin1'))?.[1];

const digest = (file) => createHash('sha256').update(readFileSync(file)).digest('hex');

describe('the launcher updating itself', () => {
  const launcher = useLauncher('self-update', { copyExecutable: true });
  let survivors = [];
  const endSurvivors = () => {
    for (const pid of survivors) {
      try { process.kill(pid, 'SIGKILL'); } catch { /* gone already */ }
    }
  };
  after(endSurvivors);

  launcher.test('the published launcher is offered, replaces the running file, and the new one runs', async (first) => {
    assert.ok(existsSync(NEXT) && NEXT_VERSION, `no next-version launcher at ${NEXT}`);
    const running = await first.call(() => window.__QUILLMARSH_IPC__.invoke('app:version'));
    assert.notEqual(running, NEXT_VERSION);
    await launcher.studio.control('POST', '/__control/publish', { version: NEXT_VERSION, notes: 'A newer launcher.', path: NEXT });

    // The player's session, kept as the gate keeps it: the update is offered in the signed-in
    // title bar. A fresh start checks 8 s after it comes up.
    await storePageSession(first, PLAYER);
    await launcher.endSession();
    const session = await launcher.startSession();
    await waitFor(() => session.executeSync(
      "return document.querySelector('header.titlebar .title-update')?.textContent.includes('Update ready') === true"),
    { timeoutMs: 45_000, intervalMs: 200, what: 'the title bar to offer the update' });
    assert.equal(await session.executeSync("return document.querySelector('header.titlebar .title-update-version')?.textContent"), NEXT_VERSION);
    await launcher.screenshot('01 update ready');

    const home = launcher.folders.home;
    const before = launchersWithHome(launcher.executable, home);
    assert.equal(before.length, 1);
    // The page goes with its process: the driver may lose the script.
    await session.executeSync("document.querySelector('header.titlebar .title-update').click(); return true;").catch(() => {});
    await waitFor(() => {
      survivors = launchersWithHome(launcher.executable, home);
      return survivors.length === 1 && survivors[0] !== before[0];
    }, { timeoutMs: 40_000, intervalMs: 100, what: 'the old launcher to end and a new one to run' });
    assert.equal(digest(launcher.executable), digest(NEXT), 'the published bytes are in place');
    await waitFor(async () => {
      for (const window of await topLevelWindows(launcher.display)) {
        if (window.name === 'Quillmarsh Launcher' && await isViewable(launcher.display, window.id)) return true;
      }
      return false;
    }, { timeoutMs: 20_000, intervalMs: 200, what: 'the new launcher to show its window' });

    // The new launcher is no child of the driver; a new session starts the updated file.
    endSurvivors();
    await waitFor(() => launchersWithHome(launcher.executable, home).length === 0, { timeoutMs: 10_000, what: 'the new launcher to end' });
    await launcher.endSession();
    const updated = await launcher.startSession();
    assert.equal(await updated.call(() => window.__QUILLMARSH_IPC__.invoke('app:version')), NEXT_VERSION);
    assert.deepEqual(await updated.executeSync('return window.__QM_CSP_VIOLATIONS__ ?? null'), []);
    await launcher.screenshot('02 updated');
    // A download, a replacement and two starts: up to 78 s.
  }, { timeoutMs: 240_000 });
});

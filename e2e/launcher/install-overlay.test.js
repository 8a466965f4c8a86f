// The install overlay and the cancel dialog in the real window, whose engine has its own
// modal dialog: a repair that fails, then Escape in the cancel dialog over the overlay.
import assert from 'node:assert/strict';
import { mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { ADMIN, storePageSession } from '../lib/page_session.js';
import { waitFor } from '../lib/wait.js';

const APP_ID = 'com.quillmarsh-games.launcher';
// A game on this machine that the studio does not list: the library shows it from its
// installed record alone, and a repair of it finds no release to check against.
const GAME = { id: 'old-lantern', title: 'Old Lantern' };
// The studio's admin owns every game, so the repair goes as far as asking for the release.

const shown = (session, script) =>
  waitFor(() => session.executeSync(script), { timeoutMs: 30_000, what: script });

// Clicks the first element that matches the selector and has exactly this text (or name).
function click(session, selector, text) {
  return session.executeSync(
    `const found = [...document.querySelectorAll(arguments[0])].find((el) =>
       el.textContent.trim() === arguments[1] || el.getAttribute('aria-label') === arguments[1]);
     if (!found) return false;
     found.click();
     return true;`,
    [selector, text],
  );
}

async function pressEscape(session) {
  const key = '\uE00C';
  await session.command('POST', '/actions', {
    actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: key }, { type: 'keyUp', value: key }] }],
  });
  await session.command('DELETE', '/actions');
}


function writeInstalledOnlyGame(launcher) {
  const appData = path.join(launcher.folders.data, APP_ID);
  assert.ok(readdirSync(launcher.folders.data).includes(APP_ID), 'the first start made the application-data folder');
  const installPath = path.join(launcher.folders.home, 'Quillmarsh Games', GAME.id);
  mkdirSync(path.join(installPath, '.qvx'), { recursive: true });
  const record = {
    gameId: GAME.id,
    title: GAME.title,
    version: '0.9.0',
    executable: 'bin/old-lantern',
    installPath,
    sizeBytes: 1000,
    installedAt: 1_780_000_000,
  };
  writeFileSync(path.join(appData, 'installed.json'), JSON.stringify({ [GAME.id]: record }, null, 2));
}

describe('the install overlay in the launcher', () => {
  const launcher = useLauncher('install-overlay');

  launcher.test('a failed repair stops the overlay; its Cancel opens the modal dialog, where Escape keeps the download and closes only the dialog', async (first) => {
    await storePageSession(first, ADMIN);
    writeInstalledOnlyGame(launcher);
    await launcher.endSession();
    const session = await launcher.startSession();

    await shown(session, "return document.querySelector('.app:not(.gate-app) aside.rail') !== null && !document.querySelector('.splash')");
    assert.equal(await click(session, '.rail .rail-item', 'Library'), true);
    await shown(session, `return [...document.querySelectorAll('button.capsule')].some((b) => b.textContent.includes(${JSON.stringify(GAME.title)}))`);
    await session.executeSync(`[...document.querySelectorAll('button.capsule')].find((b) => b.textContent.includes(arguments[0])).click()`, [GAME.title]);
    await shown(session, "return document.querySelector('button[aria-haspopup=\"menu\"]') !== null");
    assert.equal(await click(session, 'button[aria-haspopup="menu"]', 'Manage'), true);
    await shown(session, "return document.querySelector('[role=\"menuitem\"]') !== null");
    assert.equal(await click(session, '[role="menuitem"]', 'Repair files'), true);

    // Nothing of the game is known to the studio: the repair ends in an error.
    await shown(session, "return document.querySelector('.install-screen.phase-error') !== null");
    const stopped = await session.executeSync(`const o = document.querySelector('.install-screen');
      return { heading: o.querySelector('h2').textContent, kicker: o.querySelector('.install-kicker').textContent,
               detail: o.querySelector('.install-detail').textContent,
               buttons: [...o.querySelectorAll('.install-actions button')].map((b) => b.textContent) };`);
    assert.equal(stopped.heading, 'Repair stopped');
    assert.equal(stopped.kicker, 'Repair · v0.9.0');
    assert.notEqual(stopped.detail, '');
    assert.deepEqual(stopped.buttons, ['Try again', 'Cancel']);

    assert.equal(await click(session, '.install-actions button', 'Cancel'), true);
    await shown(session, "return document.querySelector('dialog.cancel-dialog[open]') !== null");
    assert.deepEqual(await session.executeSync(`const d = document.querySelector('dialog.cancel-dialog');
      return { modal: d.matches(':modal'), focused: document.activeElement.textContent };`), { modal: true, focused: 'Keep download' });

    await pressEscape(session);
    await shown(session, "return document.querySelector('dialog') === null");
    // The overlay and the stopped repair stay as they were.
    assert.deepEqual(await session.executeSync(`const o = document.querySelector('.install-screen');
      return o && { className: o.className, heading: o.querySelector('h2').textContent };`),
    { className: 'install-screen phase-error', heading: 'Repair stopped' });

    await pressEscape(session);
    await shown(session, "return document.querySelector('.install-screen') === null");
    // A restart first: more than 36 s.
  }, { timeoutMs: 120_000 });
});

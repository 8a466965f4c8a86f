// The library pages of the built page with the fake shell: the player's two games are
// installed at their latest versions, so nothing starts by itself, and what the page sends
// to the shell shows what the library's controls do.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { assertAccessible } from '../lib/axe.js';
import { emitProgress, report } from '../lib/dock.js';
import { cspViolations, shellCalls, useChromium } from '../lib/harness.js';
import { outOfSeason, pastSplash } from '../lib/page-clock.js';
import { assertOnlyPageKeys } from '../lib/page-storage.js';
import { installed, signedInAnswers, storedStudioSession } from '../lib/signed-in.js';
import { control } from '../lib/studio-calls.js';
import { until } from '../lib/until.js';

const CURRENT = { 'moss-harbor': '1.1.0', tidewright: '2.0.0' };

const callsNamed = async (page, name) => (await shellCalls(page)).filter((c) => c.name === name);
const answer = (page, name, outcome) => page.evaluate(([n, o]) => window.__FAKE_SHELL__.answer(n, o), [name, outcome]);

async function openLibrary(page, open, studio) {
  await control(studio, '/__control/reset', {});
  const session = await storedStudioSession(page, studio);
  await outOfSeason(page);
  await open('/', {
    shell: {
      answers: signedInAnswers(studio, {
        get_installed: { value: installed(CURRENT) },
        fetch_releases: { value: [] },
        uninstall_game: { value: null },
        start_sync: { value: null },
      }),
    },
  });
  await pastSplash(page);
  await page.locator('.rail').getByRole('button', { name: 'Library' }).click();
  await page.locator('.library-home').waitFor();
  return session;
}

describe('the library pages', () => {
  const group = useChromium('library');

  group.test('the home lists the games; a game page follows its sync, and a repair resumed from the page stays a repair', async ({ page, open, studio }) => {
    const { token } = await openLibrary(page, open, studio);
    const home = page.locator('.library-home');
    assert.deepEqual(await home.locator('.chips button').allTextContents(), ['All 2', 'Installed 2', 'Not installed 0']);
    assert.deepEqual(await home.locator('.capsule-grid .capsule-title').allTextContents(), ['Moss Harbor', 'Tidewright']);
    await assertAccessible(page, 'the library home');

    await home.locator('.capsule-grid .capsule').first().click();
    const deck = page.locator('.library-game .deck');
    const gear = deck.getByRole('button', { name: 'Manage' });
    await gear.click();
    const menu = deck.getByRole('menu');
    assert.deepEqual(await menu.getByRole('menuitem').allTextContents(), ['Repair files', 'Uninstall']);
    await assertAccessible(page, 'a library game page with its menu open');

    await menu.getByRole('menuitem', { name: 'Repair files' }).click();
    await until(async () => (await callsNamed(page, 'start_sync')).length === 1, 'the repair start_sync');
    assert.deepEqual((await callsNamed(page, 'start_sync'))[0].args, { gameId: 'moss-harbor', title: 'Moss Harbor', token, verify: true });
    // The repair's overlay covers the page until it is sent to the background.
    await page.locator('.install-screen .install-hide').click();

    await emitProgress(page, report('moss-harbor', 'downloading', { doneBytes: 250 }));
    const action = deck.locator('button.button.primary.large');
    await until(async () => (await action.textContent()) === 'Pause, 25%', 'the busy button');
    assert.match(await page.locator('.library-game .play-progress.downloading p').textContent(), /^250 B of 1,000 B, /);
    assert.equal(await gear.count(), 1, 'a download can be cancelled');

    await emitProgress(page, report('moss-harbor', 'paused', { doneBytes: 250 }));
    await until(async () => (await action.textContent()) === 'Resume', 'the resume button');
    await action.click();
    await until(async () => (await callsNamed(page, 'start_sync')).length === 2, 'the resumed start_sync');
    assert.deepEqual((await callsNamed(page, 'start_sync'))[1].args, { gameId: 'moss-harbor', title: 'Moss Harbor', token, verify: true });
    assert.deepEqual(await cspViolations(page), []);
  });

  group.test('uninstalling takes a confirmation; the page then follows the reloaded installed list', async ({ page, open, studio }) => {
    await openLibrary(page, open, studio);
    await page.locator('.library-home .capsule-grid .capsule').nth(1).click();
    const deck = page.locator('.library-game .deck');
    await deck.getByRole('button', { name: 'Manage' }).click();
    await deck.getByRole('menuitem', { name: 'Uninstall' }).click();
    assert.equal((await callsNamed(page, 'uninstall_game')).length, 0);

    await answer(page, 'get_installed', { value: installed(CURRENT).filter((game) => game.gameId !== 'tidewright') });
    await deck.getByRole('menuitem', { name: 'Yes, uninstall Tidewright' }).click();
    await until(async () => (await callsNamed(page, 'uninstall_game')).length === 1, 'uninstall_game');
    assert.deepEqual((await callsNamed(page, 'uninstall_game'))[0].args, { gameId: 'tidewright' });

    // Still a game of the store, now one to install.
    await until(async () => (await deck.locator('button.button.primary.large').textContent()) === 'Install', 'the install button');
    assert.deepEqual(await deck.locator('.figures dt').allTextContents(), ['Download size', 'Latest version']);
    assert.equal(await deck.getByRole('button', { name: 'Manage' }).count(), 0);
    assert.equal(await page.locator('.film-strip button.dim').getAttribute('aria-label'), 'Open Tidewright');
    await until(async () => (await page.locator('.toast[role="status"]').textContent()) === 'Tidewright was uninstalled.', 'the toast');
    await assertOnlyPageKeys(page);
    assert.deepEqual(await cspViolations(page), []);
  });
});

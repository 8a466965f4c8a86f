// The downloads page and the dock of the built page with the fake shell: scripted
// `sync-progress` reports stand in for the native side, and the fake's call log shows what
// the page asked it to start and pause.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { assertAccessible } from '../lib/axe.js';
import { dock, emitProgress, report } from '../lib/dock.js';
import { cspViolations, shellCalls, useChromium } from '../lib/harness.js';
import { JUNE, outOfSeason, pastSplash } from '../lib/page-clock.js';
import { quiet } from '../lib/quiet.js';
import { installed, OUTDATED, signedInAnswers, storedStudioSession } from '../lib/signed-in.js';
import { control } from '../lib/studio-calls.js';
import { until } from '../lib/until.js';

const CURRENT = { 'moss-harbor': '1.1.0', tidewright: '2.0.0' };

const answer = (page, name, outcome) => page.evaluate(([n, o]) => window.__FAKE_SHELL__.answer(n, o), [name, outcome]);
const starts = async (page) => (await shellCalls(page)).filter((c) => c.name === 'start_sync').map((c) => [c.args.gameId, c.args.verify]);
const pauses = async (page) => (await shellCalls(page)).filter((c) => c.name === 'pause_sync').map((c) => c.args.gameId);
// The overlay's kind, read from its kicker ("Repair · v1.1.0"), or null when none shows.
const overlay = (page) =>
  page.evaluate(() => {
    const kicker = document.querySelector('.install-screen .install-kicker')?.textContent;
    if (!kicker) return null;
    if (kicker.startsWith('Repair')) return 'repair';
    return kicker.startsWith('Update') ? 'update' : 'install';
  });
const view = (page, name) => page.locator('.rail-nav button.rail-item', { hasText: name }).click();

// The downloads page as a reader sees it: the current card, or the heading with its line,
// then each section's heading and rows (title, middle, end).
const downloadsPage = (page) =>
  page.evaluate(() => {
    const shown = document.querySelector('main.content.view-downloads > section.page.downloads');
    if (!shown) return null;
    const text = (el, selector) => el.querySelector(selector)?.textContent ?? null;
    const card = shown.querySelector('.current-download');
    return {
      current: card && [text(card, '.kicker'), text(card, 'h1'), text(card, '.current-percent')],
      head: card ? null : [text(shown, '.downloads-head h1'), text(shown, '.downloads-head p')],
      sections: [...shown.querySelectorAll('section.dl-section')].map((section) => [
        text(section, 'h2'),
        ...[...section.querySelectorAll('li.dl-row')].map((row) => [text(row, '.dl-row-title'), text(row, '.dl-row-middle'), text(row, '.dl-row-end')]),
      ]),
    };
  });

async function untilPage(page, expected, what) {
  const wanted = JSON.stringify(expected);
  let last;
  await until(async () => JSON.stringify((last = await downloadsPage(page))) === wanted, what).catch((error) => {
    throw new Error(`${error.message}; the page shows ${JSON.stringify(last)}`);
  });
}

// Signed in with the games at these versions; answers once the application shows.
async function start(page, open, studio, versions) {
  await control(studio, '/__control/reset', {});
  await storedStudioSession(page, studio);
  await outOfSeason(page);
  // The page's date stands still (its timers run on), so a completion's time does not
  // depend on how long the test takes to reach it.
  await page.clock.setFixedTime(JUNE);
  await open('/', { shell: { answers: signedInAnswers(studio, { get_installed: { value: installed(versions) } }) } });
  await pastSplash(page);
  await page.locator('.app main.content').waitFor();
}

// The page's clock, read as the page writes a completion's time: two-digit hour and minute.
const clock = (page) => page.evaluate(() => new Date().toLocaleTimeString('en', { hour: '2-digit', minute: '2-digit' }));

describe('the downloads page and the dock', () => {
  const group = useChromium('downloads');

  group.test('reports move a game from "Up next" to the current card, then to "Completed"', async ({ page, open, studio }) => {
    await start(page, open, studio, OUTDATED);
    await until(async () => (await starts(page)).length === 1, 'the first start_sync');
    await view(page, 'Downloads');
    assert.equal(await page.locator('.app .dock').count(), 0, 'no dock on the downloads page');
    await untilPage(page, {
      current: ['Getting the file list', 'Moss Harbor', '0%'],
      head: null,
      sections: [['Up next (1)', ['Tidewright', 'Update 1.9.0 to 2.0.0, 100 B to download', 'Remove']]],
    }, 'Moss Harbor running, Tidewright waiting');

    await emitProgress(page, report('moss-harbor', 'downloading', { doneBytes: 500, speedBps: 100 }));
    await until(async () => (await downloadsPage(page)).current?.join() === 'Downloading,Moss Harbor,50%', 'the download report');
    await assertAccessible(page, 'the downloads page with a running sync and a waiting game');

    await answer(page, 'get_installed', { value: installed({ ...OUTDATED, 'moss-harbor': '1.1.0' }) });
    await emitProgress(page, report('moss-harbor', 'done', { doneBytes: 1000, outcome: { kind: 'updated', version: '1.1.0', changed: 3, bytes: 1000 } }));
    await until(async () => (await starts(page)).length === 2, 'the second start_sync');
    const mossDone = `Moss Harbor is updated to 1.1.0 (3 changed files, 1,000 B). ${await clock(page)}`;
    await untilPage(page, {
      current: ['Getting the file list', 'Tidewright', '0%'],
      head: null,
      sections: [['Completed', ['Moss Harbor', mossDone, 'Play']]],
    }, 'Tidewright running, Moss Harbor done');

    await answer(page, 'get_installed', { value: installed(CURRENT) });
    await emitProgress(page, report('tidewright', 'done', { doneBytes: 1000, outcome: { kind: 'updated', version: '2.0.0', changed: 1, bytes: 1000 } }));
    const tideDone = `Tidewright is updated to 2.0.0 (1 changed file, 1,000 B). ${await clock(page)}`;
    await untilPage(page, {
      current: null,
      head: ['Downloads', 'Nothing is downloading right now.'],
      sections: [['Completed', ['Tidewright', tideDone, 'Play'], ['Moss Harbor', mossDone, 'Play']]],
    }, 'both done, newest first');
    assert.deepEqual(await starts(page), [['moss-harbor', false], ['tidewright', false]]);
    await assertAccessible(page, 'the downloads page with completed games');
    assert.deepEqual(await cspViolations(page), []);
  });

  group.test('the dock pauses the running download and resumes it, without the overlay', async ({ page, open, studio }) => {
    await start(page, open, studio, { ...CURRENT, 'moss-harbor': '1.0.0' });
    await until(async () => (await starts(page)).length === 1, 'the start_sync');
    await emitProgress(page, report('moss-harbor', 'downloading', { doneBytes: 200, speedBps: 100 }));
    await until(async () => (await dock(page))?.phase === 'downloading', 'the download report');
    assert.deepEqual(await dock(page), { phase: 'downloading', title: 'Downloading Moss Harbor', line: '20% · 100 B/s' });
    await assertAccessible(page, 'the store with the dock of a running download');

    await page.locator('.app .dock').getByRole('button', { name: 'Pause', exact: true }).click();
    await until(async () => (await pauses(page)).length === 1, 'the pause_sync');
    assert.deepEqual(await pauses(page), ['moss-harbor']);
    // Paused only once the native side says so.
    assert.equal((await dock(page)).phase, 'downloading');

    await emitProgress(page, report('moss-harbor', 'paused', { doneBytes: 200 }));
    await until(async () => (await dock(page))?.phase === 'paused', 'the paused report');
    assert.deepEqual(await dock(page), { phase: 'paused', title: 'Paused: Moss Harbor', line: '20%' });
    await assertAccessible(page, 'the store with the dock of a paused download');
    await page.locator('.app .dock').getByRole('button', { name: 'Resume' }).click();
    await until(async () => (await starts(page)).length === 2, 'the second start_sync');
    assert.deepEqual(await starts(page), [['moss-harbor', false], ['moss-harbor', false]]);
    await quiet(page);
    assert.equal(await overlay(page), null);
    assert.deepEqual(await cspViolations(page), []);
  });

  group.test('a paused repair stays a repair when resumed from the dock and from its downloads row', async ({ page, open, studio }) => {
    await start(page, open, studio, CURRENT);
    await view(page, 'Library');
    await page.locator('.library-home .capsule-grid .capsule', { hasText: 'Moss Harbor' }).click();
    const deck = page.locator('.library-game .deck');
    await deck.getByRole('button', { name: 'Manage' }).click();
    await deck.getByRole('menu').getByRole('menuitem', { name: 'Repair files' }).click();
    await until(async () => (await starts(page)).length === 1, 'the repair\'s start_sync');
    assert.equal(await overlay(page), 'repair');
    await page.locator('.install-screen .install-hide').click();

    await emitProgress(page, report('moss-harbor', 'preparing', { doneBytes: 300 }));
    await emitProgress(page, report('moss-harbor', 'paused', { doneBytes: 300 }));
    await until(async () => (await dock(page))?.phase === 'paused', 'the paused report');
    await page.locator('.app .dock').getByRole('button', { name: 'Resume' }).click();
    await until(async () => (await starts(page)).length === 2, 'the dock\'s start_sync');
    await quiet(page);
    assert.equal(await overlay(page), null, 'the dock opens no overlay');

    await emitProgress(page, report('moss-harbor', 'paused', { doneBytes: 300 }));
    await view(page, 'Downloads');
    await untilPage(page, {
      current: null,
      head: ['Downloads', 'Nothing is downloading right now.'],
      sections: [['Paused', ['Moss Harbor', '30%, 300 B of 1,000 B. Paused', 'ResumeCancel']]],
    }, 'the held repair');
    await page.locator('.dl-row', { hasText: 'Moss Harbor' }).getByRole('button', { name: 'Resume' }).click();
    await until(async () => (await starts(page)).length === 3, 'the row\'s start_sync');
    assert.deepEqual(await starts(page), [['moss-harbor', true], ['moss-harbor', true], ['moss-harbor', true]]);
    await until(async () => (await overlay(page)) === 'repair', 'the overlay of the repair');
    assert.deepEqual(await cspViolations(page), []);
  });
});

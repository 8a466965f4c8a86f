// The built page's root in preview mode (no shell): the preview's simulated backend behind
// it, the stand-in studio behind the preview's development server address, Playwright's
// clock holding the page's time.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { dock } from '../lib/dock.js';
import { cspViolations, useChromium } from '../lib/harness.js';
import { holdClockAt, JUNE, outOfSeason } from '../lib/page-clock.js';
import { assertOnlyPageKeys } from '../lib/page-storage.js';
import { storedPreviewSession } from '../lib/signed-in.js';
import { control } from '../lib/studio-calls.js';
import { until } from '../lib/until.js';

// The preview's simulated download: 42 MiB a second in reports every 250 ms.
const TICK_MS = 250;
const BYTES_PER_TICK = 44_040_192 / 4;

const toast = (page) => page.locator('.toast[role="status"]');

describe('the root in preview mode', () => {
  const group = useChromium('root-preview');

  group.test('the automatic update of driftlight starts by itself and ends with the 35th report', async ({ page, open, studio }) => {
    await storedPreviewSession(page, studio);
    await holdClockAt(page, JUNE);
    await open('/');

    // Hidden behind the splash, which stays while the clock is held.
    await page.locator('.app main.content.view-store').waitFor({ state: 'attached' });
    // Queued first, then started by the queue's next pass, a render later.
    const started = await until(async () => {
      const shown = await dock(page);
      return shown?.phase !== 'queued' && shown;
    }, 'the driftlight update to start');
    assert.deepEqual(started, { phase: 'preparing', title: 'Downloading Driftlight', line: '0%' });

    // 34 of the 35 steps: the floor of 34 / 35.84 of the size, at about 42 MB/s.
    await page.clock.runFor(34 * TICK_MS);
    const running = await until(async () => {
      const shown = await dock(page);
      return shown?.line.startsWith('99% · ') && shown;
    }, 'the 34th report');
    assert.equal(running.phase, 'downloading');
    assert.equal(running.title, 'Downloading Driftlight');
    assert.match(running.line, /^99% · \d+\.\d MB\/s$/, 'nothing else waits');
    assert.equal(await toast(page).textContent(), '');

    // The dock leads to the downloads page, which takes its place.
    await page.locator('.app .dock button.dock-main').click();
    const current = page.locator('main.content.view-downloads .current-download');
    assert.match(await current.locator('.current-line').textContent(), /^Update 1\.0\.1 to 1\.0\.3/);
    assert.equal(await page.locator('.app .dock').count(), 0);

    await page.clock.runFor(TICK_MS);
    await until(async () => (await toast(page).textContent()) === 'Installed. Ready to play.', 'the completion toast');
    await current.waitFor({ state: 'detached' });
    const downloads = page.locator('main.content.view-downloads');
    const at = await page.evaluate(() => new Date().toLocaleTimeString('en', { hour: '2-digit', minute: '2-digit' }));
    // Only the finished update is listed, now at the latest version: ready to play.
    assert.deepEqual(await downloads.locator('.dl-section h2').allTextContents(), ['Completed']);
    const row = downloads.locator('.dl-row');
    assert.deepEqual(
      [await row.locator('.dl-row-title').allTextContents(), await row.locator('.dl-row-middle').textContent(), await row.locator('.dl-row-end').textContent()],
      [['Driftlight'], `Installed. Ready to play. ${at}`, 'Play'],
    );

    // The session check went to the studio and kept the session.
    const { entries } = await control(studio, '/__control/log');
    assert.ok(entries.some((e) => e.method === 'GET' && e.path === '/api/auth/me' && e.status === 200));
    await assertOnlyPageKeys(page);
    assert.deepEqual(await cspViolations(page), []);
  });

  group.test('?season=on dresses the page and lets it snow, except under reduced motion', async ({ page, open, server }) => {
    // Out of season by the calendar, so only an override dresses the page.
    await outOfSeason(page);
    // In one context, so the override stored by one row is what the next row starts with.
    const rows = [
      { why: 'June by the calendar', query: '', motion: 'no-preference', stored: null, xmas: false, snow: false },
      { why: 'the override from the address', query: '?season=on', motion: 'no-preference', stored: 'on', xmas: true, snow: true },
      { why: 'the stored override alone', query: '', motion: 'no-preference', stored: 'on', xmas: true, snow: true },
      { why: 'reduced motion keeps the snow away', query: '?season=on', motion: 'reduce', stored: 'on', xmas: true, snow: false },
      { why: '"auto" forgets the override', query: '?season=auto', motion: 'no-preference', stored: null, xmas: false, snow: false },
    ];
    for (const [i, { why, query, motion, stored, xmas, snow }] of rows.entries()) {
      await page.emulateMedia({ reducedMotion: motion });
      if (i === 0) await open(`/${query}`);
      else await page.goto(`${server.origin}/${query}`);
      await page.locator('.app.gate-app > .gate').waitFor();
      // The splash has a snow canvas of its own while it shows.
      await page.locator('.splash').waitFor({ state: 'detached' });
      assert.equal(await page.evaluate(() => document.documentElement.classList.contains('xmas')), xmas, why);
      assert.equal(await page.locator('canvas.xmas-snow').count(), snow ? 1 : 0, why);
      if (snow) assert.equal(await page.locator('canvas.xmas-snow').getAttribute('aria-hidden'), 'true', why);
      assert.equal(await page.evaluate(() => localStorage.getItem('qm-season')), stored, why);
      await assertOnlyPageKeys(page);
    }
    assert.deepEqual(await cspViolations(page), []);
    // Five page starts, each through the whole splash: up to 64 s.
  }, { timeoutMs: 200_000 });
});

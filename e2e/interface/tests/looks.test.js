// The pages as the style sheet dresses them, in Chromium with the fake shell: computed styles
// at the sizes and in the modes that change them, and screenshots for review kept under
// e2e/artifacts/looks/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { describe } from 'node:test';

import { emitProgress, report } from '../lib/dock.js';
import { cspViolations, useChromium } from '../lib/harness.js';
import { holdClockAt, JUNE } from '../lib/page-clock.js';
import { signedInAnswers, storedStudioSession } from '../lib/signed-in.js';
import { control } from '../lib/studio-calls.js';

const ARTIFACTS = path.resolve(import.meta.dirname, '../../artifacts/looks');
const PAST_SPLASH_MS = 5_000;
// Many pictures and pages each: up to 78 s.
const LONG_MS = 240_000;
// A December day: the season's countdown stands on the store.
const DECEMBER = new Date(2026, 11, 10, 12, 0, 0).getTime();

const view = (page, name) => page.locator('.rail-nav button.rail-item').nth(name).click();
const RAIL = { store: 0, library: 1, downloads: 2, settings: 3 };

// Starts the page at a window size, in a season and language; signed in unless told.
async function start(page, open, studio, { width = 1280, height = 800, festive = false, lang, reducedMotion, signedIn = true, answers = {} } = {}) {
  await control(studio, '/__control/reset', {});
  await page.setViewportSize({ width, height });
  if (reducedMotion) await page.emulateMedia({ reducedMotion: 'reduce' });
  if (lang) await page.addInitScript((code) => localStorage.setItem('qm-lang', code), lang);
  // The snow changes no style and only costs frames.
  await page.addInitScript(() => localStorage.setItem('qm-xmas-snow', 'off'));
  if (signedIn) await storedStudioSession(page, studio);
  await holdClockAt(page, festive ? DECEMBER : JUNE);
  await open(festive ? '/?season=on' : '/?season=off', { shell: { answers: signedInAnswers(studio, answers) } });
  await page.locator('.splash').waitFor();
}

async function pastSplash(page) {
  await page.clock.runFor(PAST_SPLASH_MS);
  await page.locator('.splash').waitFor({ state: 'detached' });
}

// Every finite animation at its end, so that a picture shows the page at rest. Style
// animations run on real time, which the page's clock does not hold, so they are finished
// rather than waited for.
async function settled(page) {
  await page.clock.runFor(1_500);
  await page.evaluate(() => {
    for (const animation of document.getAnimations()) {
      if (animation.playState === 'running' && animation.effect?.getComputedTiming().iterations !== Infinity) animation.finish();
    }
  });
}

async function shot(page, name) {
  mkdirSync(ARTIFACTS, { recursive: true });
  await settled(page);
  await page.screenshot({ path: path.join(ARTIFACTS, `${name}.png`) });
}

// Opens the install overlay over Moss Harbor's store page, downloading at 42 %.
async function openOverlay(page) {
  await view(page, RAIL.store);
  await page.locator('button.capsule', { hasText: 'Moss Harbor' }).first().click();
  await page.locator('.game-page .deck-actions .button.primary').click();
  await emitProgress(page, report('moss-harbor', 'downloading', { doneBytes: 420, speedBps: 120, file: 'data/world.pak' }));
  await page.locator('.install-screen').waitFor();
}

const NOTHING_INSTALLED = { get_installed: { value: [] }, cancel_sync: { value: null } };

// The computed value of one property of the first element a selector finds.
const style = (page, selector, property, pseudo = null) =>
  page.locator(selector).first().evaluate((el, [p, ps]) => getComputedStyle(el, ps).getPropertyValue(p), [property, pseudo]);

// How many columns a grid lays out.
const columns = (page, selector) => page.locator(selector).first().evaluate((el) => getComputedStyle(el).gridTemplateColumns.split(' ').length);

describe('the pages dressed', () => {
  const group = useChromium('looks');

  for (const festive of [false, true]) {
    const mode = festive ? 'festive' : 'normal';

    group.test(`screenshots, ${mode}: the signed-in pages, the dock, the overlay and the cancel dialog`, async ({ page, open, studio }) => {
      await start(page, open, studio, { festive, answers: NOTHING_INSTALLED });
      await shot(page, `${mode}-splash`);
      await pastSplash(page);
      await page.locator('.page.store .blades').waitFor();
      await shot(page, `${mode}-store-home`);
      await openOverlay(page);
      await shot(page, `${mode}-install-overlay`);
      await page.locator('.install-actions').getByRole('button', { name: 'Cancel', exact: true }).click();
      await page.locator('dialog.cancel-dialog[open]').waitFor();
      await shot(page, `${mode}-cancel-dialog`);
      await page.keyboard.press('Escape');
      await page.locator('.install-hide').click();
      await page.locator('.install-screen').waitFor({ state: 'detached' });
      await shot(page, `${mode}-store-game`);
      await page.getByRole('button', { name: 'Library', exact: true }).first().click();
      await view(page, RAIL.library);
      await page.locator('.library-home').waitFor();
      await shot(page, `${mode}-library-home`);
      await page.locator('.library-home .capsule').first().click();
      await page.locator('.manage-gear').click();
      await page.locator('.manage-menu').waitFor();
      await shot(page, `${mode}-library-game-manage`);
      await page.keyboard.press('Escape');
      await shot(page, `${mode}-dock`);
      await view(page, RAIL.downloads);
      await page.locator('.current-download').waitFor();
      await shot(page, `${mode}-downloads`);
      await page.locator('.title-user').click();
      await page.locator('.profile-page').waitFor();
      await shot(page, `${mode}-profile`);
      await view(page, RAIL.settings);
      await page.locator('.settings-page').waitFor();
      await shot(page, `${mode}-settings`);
      assert.deepEqual(await cspViolations(page), []);
    }, { timeoutMs: LONG_MS });

    group.test(`screenshots, ${mode}: the sign-in gate and its device code`, async ({ page, open, studio }) => {
      await start(page, open, studio, { festive, signedIn: false, answers: { open_url: { value: null } } });
      await pastSplash(page);
      await page.locator('.gate-panel').waitFor();
      await shot(page, `${mode}-gate`);
      await page.getByRole('button', { name: 'Sign in with your browser' }).click();
      await page.clock.runFor(1_000);
      await page.locator('.device-code').waitFor();
      await shot(page, `${mode}-gate-device-code`);
      assert.deepEqual(await cspViolations(page), []);
    }, { timeoutMs: LONG_MS });

    group.test(`screenshots, ${mode}: the store offline`, async ({ page, open, studio }) => {
      await start(page, open, studio, { festive, answers: { fetch_games: { error: 'Cannot reach the studio' } } });
      await pastSplash(page);
      await page.locator('main.content .store-state .actions').waitFor();
      await shot(page, `${mode}-store-offline`);
      assert.deepEqual(await cspViolations(page), []);
    }, { timeoutMs: LONG_MS });
  }

  group.test('screenshots, ar: splash and gate; the language list keeps room for its arrow on the left', async ({ page, open, studio }) => {
    await start(page, open, studio, { lang: 'ar', signedIn: false });
    await shot(page, 'ar-splash');
    await pastSplash(page);
    await page.locator('.gate-panel').waitFor();
    await shot(page, 'ar-gate');
    // The drawn arrow ends 20px from the left edge; the text must stop short of it.
    assert.equal(await style(page, '.language-select', 'padding-left'), '26px');
    assert.match(await style(page, '.language-select', 'background-position-x'), /^(left )?10px, (left )?15px/);
    assert.deepEqual(await cspViolations(page), []);
  }, { timeoutMs: LONG_MS });

  group.test('screenshots, ar: store game page, library game page, dock and overlay; the dock 26px from the left', async ({ page, open, studio }) => {
    await start(page, open, studio, { lang: 'ar', answers: NOTHING_INSTALLED });
    await pastSplash(page);
    await openOverlay(page);
    await shot(page, 'ar-install-overlay');
    await page.locator('.install-hide').click();
    await shot(page, 'ar-store-game');
    await view(page, RAIL.library);
    await page.locator('.library-home .capsule').first().click();
    await page.locator('.library-game').waitFor();
    await shot(page, 'ar-library-game');
    // The dock keeps 26px to the window's end, which is its left edge in Arabic.
    const dock = await page.locator('.dock').boundingBox();
    assert.equal(dock.x, 26);
    await shot(page, 'ar-dock');
    assert.deepEqual(await cspViolations(page), []);
  }, { timeoutMs: LONG_MS });

  group.test('screenshots and motion, reduced: the splash and the overlay show their end at once; nothing on the pages moves', async ({ page, open, studio }) => {
    await start(page, open, studio, { reducedMotion: true, festive: true, answers: NOTHING_INSTALLED });
    await shot(page, 'reduced-splash');
    await pastSplash(page);
    await openOverlay(page);
    for (const selector of ['.install-screen', '.install-panel', '.install-title']) {
      assert.equal(await style(page, selector, 'animation-duration'), '1e-05s', selector);
      assert.equal(await style(page, selector, 'animation-delay'), '0s', selector);
    }
    await shot(page, 'reduced-install-overlay');
    await page.locator('.install-hide').click();
    await view(page, RAIL.store);
    await page.locator('.blades').waitFor();
    for (const [selector, property] of [['.blade', 'transition-duration'], ['.capsule-art', 'transition-duration'], ['.xb-bauble', 'animation-name']]) {
      assert.match(await style(page, selector, property), /^(0s|none)$/, `${selector} ${property}`);
    }
    await page.locator('.capsule').first().hover();
    assert.equal(await style(page, '.capsule-art', 'transform'), 'none', 'a capsule picture stays put under the pointer');
    assert.deepEqual(await cspViolations(page), []);
  }, { timeoutMs: LONG_MS });

  for (const [width, count] of [[1180, 1], [1181, 2]]) {
    group.test(`${width}px wide: the game page, the current download and the profile in ${count} column(s)`, async ({ page, open, studio }) => {
      await start(page, open, studio, { width });
      await pastSplash(page);
      await page.locator('button.capsule', { hasText: 'Moss Harbor' }).first().click();
      assert.equal(await columns(page, '.game-body'), count, `game page at ${width}px`);
      await emitProgress(page, report('moss-harbor', 'downloading', { doneBytes: 300, speedBps: 80 }));
      await view(page, RAIL.downloads);
      await page.locator('.current-download').waitFor();
      assert.equal(await columns(page, '.current-download'), count, `current download at ${width}px`);
      await page.locator('.title-user').click();
      assert.equal(await columns(page, '.profile-body'), count, `profile at ${width}px`);
    }, { timeoutMs: LONG_MS });
  }

  group.test('a narrow browser of 900px: the overlay meter in one column, its figures in two', async ({ page, open, studio }) => {
    await start(page, open, studio, { width: 900, answers: NOTHING_INSTALLED });
    await pastSplash(page);
    await openOverlay(page);
    assert.equal(await columns(page, '.install-meter'), 1);
    assert.equal(await columns(page, '.install-stats'), 2);
  }, { timeoutMs: LONG_MS });

  for (const lang of ['en', 'ar']) {
    group.test(`the season in ${lang}: striped bars, snow caps, the garland left to right`, async ({ page, open, studio }) => {
      await start(page, open, studio, { festive: true, lang });
      await pastSplash(page);
      await emitProgress(page, report('moss-harbor', 'downloading', { doneBytes: 300, speedBps: 80 }));
      await view(page, RAIL.downloads);
      await page.locator('.current-download').waitFor();
      assert.match(await style(page, '.current-meter .segment-bar b', 'background-image'), /^repeating-linear-gradient/, `${lang}: a striped bar`);
      assert.match(await style(page, '.current-download', 'background-image', '::before'), /radial-gradient/, `${lang}: a snow cap`);
      const lights = await page.locator('.xmas-lights i').evaluateAll((list) => list.slice(0, 3).map((i) => i.getBoundingClientRect().left));
      assert.ok(lights[0] < lights[1] && lights[1] < lights[2], `${lang}: the garland runs left to right: ${lights}`);
      assert.equal(await style(page, '.xmas-lights', 'direction'), 'ltr');
    }, { timeoutMs: LONG_MS });
  }

  group.test('stacking: over the install overlay the window buttons are hit; the cancel dialog stands above the overlay', async ({ page, open, studio }) => {
    await start(page, open, studio, { answers: NOTHING_INSTALLED });
    await pastSplash(page);
    await openOverlay(page);
    const hit = await page.locator('.window-buttons button').evaluateAll((list) =>
      list.map((b) => {
        const box = b.getBoundingClientRect();
        return b.contains(document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2));
      }),
    );
    assert.deepEqual(hit, [true, true, true]);
    await page.locator('.install-actions').getByRole('button', { name: 'Cancel', exact: true }).click();
    const dialog = page.locator('dialog.cancel-dialog[open]');
    await dialog.waitFor();
    const onTop = await dialog.locator('.cancel-card').evaluate((card) => {
      const box = card.getBoundingClientRect();
      return card.contains(document.elementFromPoint(box.x + box.width / 2, box.y + 40));
    });
    assert.equal(onTop, true);
  }, { timeoutMs: LONG_MS });
  group.test('progress: the seven segments 4px on the splash, 12px in the meter and the cancel dialog, 14px in the overlay; green when complete; paused and failed bars', async ({ page, open, studio }) => {
    await start(page, open, studio, { answers: NOTHING_INSTALLED });
    assert.equal(await style(page, '.splash .segment-bar', 'height'), '4px');
    await pastSplash(page);
    await openOverlay(page);
    assert.equal(await style(page, '.install-meter .segment-bar', 'height'), '14px');
    await page.locator('.install-actions').getByRole('button', { name: 'Cancel', exact: true }).click();
    await page.locator('dialog.cancel-dialog[open]').waitFor();
    assert.equal(await style(page, '.cancel-progress .segment-bar', 'height'), '12px');
    await page.keyboard.press('Escape');
    await emitProgress(page, report('moss-harbor', 'installing', { doneBytes: 1000 }));
    await page.locator('.install-bar.installing').waitFor();
    assert.match(await style(page, '.install-bar b', 'background-image'), /rgb\(76, 196, 110\)/, 'a full bar turns green');
    await page.locator('.install-hide').click();
    await view(page, RAIL.downloads);
    assert.equal(await style(page, '.current-meter .segment-bar', 'height'), '12px');
    // A bar of each stopped kind, as the downloads page draws one.
    const fills = await page.evaluate(() =>
      ['paused', 'error'].map((phase) => {
        const bar = document.createElement('div');
        bar.className = `bar ${phase}`;
        bar.append(document.createElement('span'));
        document.querySelector('main.content').append(bar);
        const fill = getComputedStyle(bar.firstChild).backgroundColor;
        bar.remove();
        return fill;
      }),
    );
    const tokens = await page.evaluate(() => ['--muted', '--coral'].map((name) => {
      const probe = document.createElement('i');
      probe.style.color = `var(${name})`;
      document.body.append(probe);
      const colour = getComputedStyle(probe).color;
      probe.remove();
      return colour;
    }));
    assert.deepEqual(fills, tokens);
  }, { timeoutMs: LONG_MS });

  group.test('progress in the season: the splash segments 10px', async ({ page, open, studio }) => {
    await start(page, open, studio, { festive: true });
    assert.equal(await style(page, '.splash .segment-bar', 'height'), '10px');
  }, { timeoutMs: LONG_MS });

  // Controls whose contents run past their box. The contents are measured, not the box's
  // overflow, which a large button's slanted backing is drawn in on purpose.
  const overflowing = (page) =>
    page.evaluate(() =>
      [...document.querySelectorAll('.rail-item > span, .chip, .button')]
        .filter((el) => {
          if (el.getClientRects().length === 0) return false;
          const range = document.createRange();
          range.selectNodeContents(el);
          const text = range.getBoundingClientRect();
          const box = el.getBoundingClientRect();
          return text.left < box.left - 1 || text.right > box.right + 1;
        })
        .map((el) => `${el.className}: ${el.textContent}`),
    );

  for (const lang of ['de', 'ru', 'ta']) {
    group.test(`long texts in ${lang}: no rail label, chip or button runs out of its box`, async ({ page, open, studio }) => {
      await start(page, open, studio, { lang });
      await pastSplash(page);
      await page.locator('.blades').waitFor();
      const seen = [...(await overflowing(page))];
      await page.locator('button.capsule').first().click();
      await page.locator('.game-page .deck').waitFor();
      seen.push(...(await overflowing(page)));
      await view(page, RAIL.library);
      await page.locator('.library-home').waitFor();
      seen.push(...(await overflowing(page)));
      await page.locator('.title-user').click();
      await page.locator('.profile-page').waitFor();
      seen.push(...(await overflowing(page)));
      await view(page, RAIL.settings);
      await page.locator('.settings-page').waitFor();
      seen.push(...(await overflowing(page)));
      assert.deepEqual(seen, []);
    }, { timeoutMs: LONG_MS });
  }
});

// The cover art and the season's decorations in Chromium, with Playwright's clock driving
// time and animation frames: drawn covers match saved reference geometry (not pixels), and
// the snow runs, follows its switch and stays away under reduced motion.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe } from 'node:test';

import { readCoverGeometry } from '../lib/cover-geometry.js';
import { cspViolations, useChromium } from '../lib/harness.js';

const PAGE = '/test/festive.html';
const reference = JSON.parse(readFileSync(new URL('./fixtures/cover-geometry.json', import.meta.url), 'utf8'));

// Christmas Eve, 23:00 local time: the calendar alone puts the page in season.
const christmasEve = new Date(2026, 11, 24, 23, 0, 0);

// Counts the discs the page draws on any canvas, so frames can be told apart from a still.
function countDiscs() {
  window.__discs = 0;
  const arc = CanvasRenderingContext2D.prototype.arc;
  CanvasRenderingContext2D.prototype.arc = function (...args) {
    window.__discs += 1;
    return arc.apply(this, args);
  };
}

function assertClose(actual, expected, where) {
  if (typeof expected === 'number') {
    assert.ok(typeof actual === 'number' && Math.abs(actual - expected) <= 0.01, `${where}: ${actual} is not ${expected}`);
  } else if (expected !== null && typeof expected === 'object') {
    assert.deepEqual(Object.keys(actual ?? {}).sort(), Object.keys(expected).sort(), where);
    for (const key of Object.keys(expected)) assertClose(actual[key], expected[key], `${where}.${key}`);
  } else {
    assert.equal(actual, expected, where);
  }
}

async function openInSeason({ page, open }, { viewport = { width: 1280, height: 800 }, reducedMotion = 'no-preference' } = {}) {
  await page.setViewportSize(viewport);
  await page.emulateMedia({ reducedMotion });
  await page.addInitScript(countDiscs);
  // Loaded a few seconds before, then held at the moment itself.
  await page.clock.install({ time: christmasEve.getTime() - 5_000 });
  await open(PAGE);
  await page.clock.pauseAt(christmasEve);
}

const discs = (page) => page.evaluate(() => window.__discs);

describe('festive drawings', () => {
  const group = useChromium('festive');

  group.test('three drawn covers match their reference geometry', async ({ page, open }) => {
    await openInSeason({ page, open });
    const geometry = await page.evaluate(readCoverGeometry);
    assert.equal(geometry.length, 3);
    assertClose(geometry, reference, 'covers');
    assert.deepEqual(await cspViolations(page), []);
  });

  group.test('the snow falls, 93 flakes a frame in a 1280 × 800 window, and stops when switched off', async ({ page, open }) => {
    await openInSeason({ page, open });
    assert.equal(await page.evaluate(() => window.festiveUnderTest.festiveSeason), true);
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains('xmas')), true);
    const canvas = page.locator('canvas.xmas-snow');
    assert.equal(await canvas.getAttribute('aria-hidden'), 'true');
    assert.deepEqual(await canvas.evaluate((c) => [c.clientWidth, c.clientHeight]), [1280, 800]);

    // The page ran on real time until the clock was held, where a slow machine makes the snow
    // rest between frames; a second on the held clock spends any rest begun then.
    await page.clock.runFor(1000);
    const before = await discs(page);
    await page.clock.runFor(1000);
    const drawn = (await discs(page)) - before;
    // The snow draws 15 frames a second, each a little early rather than late.
    const frames = drawn / 93;
    assert.ok(frames >= 14 && frames <= 18, `${frames} frames of snow in a second`);
    assert.equal(drawn % 93, 0, `${drawn} discs are not whole frames of 93`);

    await page.locator('button.snow-toggle').click();
    assert.equal(await canvas.count(), 0);
    const stopped = await discs(page);
    await page.clock.runFor(1000);
    assert.equal(await discs(page), stopped);
    assert.equal(await page.evaluate(() => localStorage.getItem('qm-xmas-snow')), 'off');
  });

  group.test('a 1920 × 1080 window gets the most flakes, 140 a frame', async ({ page, open }) => {
    await openInSeason({ page, open }, { viewport: { width: 1920, height: 1080 } });
    const before = await discs(page);
    await page.clock.runFor(500);
    const drawn = (await discs(page)) - before;
    assert.ok(drawn > 0);
    assert.equal(drawn % 140, 0, `${drawn} discs are not whole frames of 140`);
  });

  group.test('under reduced motion there is no snow and no switch, whatever is stored', async ({ page, open }) => {
    await page.addInitScript(() => localStorage.setItem('qm-xmas-snow', 'on'));
    await openInSeason({ page, open }, { reducedMotion: 'reduce' });
    assert.equal(await page.evaluate(() => window.festiveUnderTest.reducedMotion), true);
    await page.clock.runFor(1000);
    assert.equal(await page.locator('canvas.xmas-snow').count(), 0);
    assert.equal(await page.locator('button.snow-toggle').count(), 0);
    assert.equal(await discs(page), 0);
    // The rest of the season still shows; only motion is withheld.
    assert.equal(await page.locator('.xmas-lights').count(), 1);
  });

  group.test('the decorations are hidden from assistive technology and the countdown reads its time', async ({ page, open }) => {
    await openInSeason({ page, open });
    for (const selector of ['.xmas-lights', '.winter', 'canvas.xmas-snow']) {
      assert.equal(await page.locator(selector).getAttribute('aria-hidden'), 'true', selector);
    }
    assert.equal(await page.locator('.xmas-lights > *').count(), 100);
    assert.deepEqual(await page.locator('.winter path').evaluateAll((paths) => paths.map((p) => p.getAttribute('class'))), [
      'w-hill far',
      'w-fir far',
      'w-hill mid',
      'w-fir mid',
      'w-fir near',
      'w-hill near',
    ]);
    const timer = page.getByRole('timer', { name: 'until Christmas Day' });
    assert.deepEqual(await timer.locator('.xb-bauble b').allTextContents(), ['00', '01', '00', '00']);
    await page.clock.runFor(61_000);
    assert.deepEqual(await timer.locator('.xb-bauble b').allTextContents(), ['00', '00', '58', '59']);
  });
});

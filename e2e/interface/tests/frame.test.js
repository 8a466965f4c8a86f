// The splash, the title bar and the rail of the built page with the fake shell: the splash
// runs on Playwright's clock, and the fake's call log shows what the window was asked to do.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { assertAccessible } from '../lib/axe.js';
import { shellCalls, useChromium } from '../lib/harness.js';
import { holdClockAt, JUNE } from '../lib/page-clock.js';
import { signedInAnswers, storedStudioSession } from '../lib/signed-in.js';
import { control } from '../lib/studio-calls.js';
import { until } from '../lib/until.js';

const callNames = async (page) => (await shellCalls(page)).map((c) => c.name);

// The splash shows until its last step is done and 2.8 s have passed, then leaves in ~1 s.
const SPLASH_GONE_MS = 4_000;

// A point of the window where a press lands on the element itself, not on one of its
// children, with the element scrolled into view.
async function ownPoint(page, selector) {
  const point = await page.locator(selector).first().evaluate((el) => {
    el.scrollIntoView({ block: 'start' });
    const box = el.getBoundingClientRect();
    const bottom = Math.min(box.bottom, window.innerHeight);
    const right = Math.min(box.right, window.innerWidth);
    for (let y = Math.max(0, Math.ceil(box.top)) + 1; y < bottom; y += 2) {
      for (let x = Math.max(0, Math.ceil(box.left)) + 1; x < right; x += 2) {
        if (document.elementFromPoint(x, y) === el) return { x, y };
      }
    }
    return null;
  });
  assert.ok(point, `${selector} has no point of its own to press`);
  return point;
}

// Presses (and releases) the left button on the element itself and answers the calls the
// press sent to the shell.
async function press(page, selector) {
  const before = (await shellCalls(page)).length;
  const { x, y } = await ownPoint(page, selector);
  await page.mouse.click(x, y);
  return (await callNames(page)).slice(before);
}

async function startSignedIn(page, open, studio, extra = {}) {
  await control(studio, '/__control/reset', {});
  await storedStudioSession(page, studio);
  await holdClockAt(page, JUNE);
  await open('/', { shell: { answers: signedInAnswers(studio, extra) } });
  // Every step of the start is done once the first outdated game is sent to sync.
  await until(async () => (await callNames(page)).includes('start_sync'), 'the first start_sync');
}

describe('the splash, the title bar and the rail', () => {
  const group = useChromium('frame');

  group.test('the splash covers the start, fills as the steps finish, says it is ready and gives way to the application', async ({ page, open, studio }) => {
    await startSignedIn(page, open, studio);
    const splash = page.locator('.app > .splash[role="status"]');
    const shown = async () => ({
      className: await splash.getAttribute('class'),
      step: await splash.locator('.splash-step').textContent(),
      pct: await splash.locator('.splash-pct').textContent(),
    });
    assert.equal(await splash.locator('h1.splash-word').getAttribute('aria-label'), 'Quillmarsh');
    assert.equal(await splash.locator('.splash-sub').textContent(), 'Game Launcher');

    // The bar may not run ahead of the 2.8 s ramp.
    await page.clock.runFor(1_400);
    const halfway = await shown();
    assert.equal(halfway.className, 'splash');
    assert.equal(halfway.step, 'Looking for updates');
    assert.ok(Number.parseInt(halfway.pct, 10) > 0 && Number.parseInt(halfway.pct, 10) <= 50, halfway.pct);

    // Full at the first frame from 2.8 s (frames come every 16 ms), with the ready text.
    await page.clock.runFor(1_416);
    assert.deepEqual(await shown(), { className: 'splash complete', step: '2 updates ready', pct: '100%' });
    assert.equal(await splash.locator('.splash-step .splash-check').count(), 1);
    assert.equal(await splash.locator('.segment-bar > span.lit').count(), 7);

    await page.clock.runFor(300);
    assert.equal(await splash.getAttribute('class'), 'splash leaving complete');
    await page.clock.runFor(700);
    await until(async () => (await page.locator('.splash').count()) === 0, 'the splash to go');
    assert.equal(await page.locator('.app > aside.rail').count(), 1);
    assert.equal(await page.locator('.app > header.titlebar .title-user .title-name').textContent(), 'Demo Player');
    assert.equal(await page.locator('.rail .rail-item.current[aria-current="page"]').textContent(), 'Store');
    assert.equal(await page.locator('.rail .rail-item', { hasText: 'Library' }).locator('.rail-badge').textContent(), '2');
  });

  group.test('a press on the title bar, its word, the rail\'s logo or the splash\'s centre moves the window; one on a button does not', async ({ page, open, studio }) => {
    await startSignedIn(page, open, studio);
    for (const target of ['.splash', '.splash-center']) {
      assert.deepEqual(await press(page, target), ['window:start_dragging'], target);
    }
    for (const target of ['.splash-word', '.splash-emblem']) {
      assert.deepEqual(await press(page, target), [], target);
    }

    await page.clock.runFor(SPLASH_GONE_MS);
    await until(async () => (await page.locator('.splash').count()) === 0, 'the splash to go');
    for (const target of ['header.titlebar', '.titlebar .wordmark', '.rail-logo > svg', '.rail-logo']) {
      assert.deepEqual(await press(page, target), ['window:start_dragging'], target);
    }
    const notMoving = [
      ['.window-buttons button[aria-label="Minimize"]', ['window:minimize']],
      ['.titlebar .title-user', []],
      ['.titlebar .title-user .title-name', []],
      ['.rail .rail-item >> nth=1', []],
      ['.rail .rail-online', []],
    ];
    for (const [target, sent] of notMoving) {
      assert.deepEqual(await press(page, target), sent, target);
    }
    // The user button and the rail item did what they are for.
    assert.equal(await page.locator('.rail .rail-item.current > span').textContent(), 'Library');
  });

  group.test('the window buttons minimise, maximise and close the window, and so does the splash\'s close button', async ({ page, open, studio }) => {
    await startSignedIn(page, open, studio);
    let before = (await shellCalls(page)).length;
    // The splash covers the title bar, and its own button is the one to press.
    await page.locator('.splash').getByRole('button', { name: 'Close' }).click();
    assert.deepEqual((await callNames(page)).slice(before), ['window:close']);
    assert.equal(await page.locator('.splash-close').count(), 1);

    await page.clock.runFor(SPLASH_GONE_MS);
    await until(async () => (await page.locator('.splash').count()) === 0, 'the splash to go');
    before = (await shellCalls(page)).length;
    const buttons = page.locator('header.titlebar .window-buttons');
    for (const name of ['Minimize', 'Maximize', 'Close']) await buttons.getByRole('button', { name, exact: true }).click();
    assert.deepEqual((await callNames(page)).slice(before), ['window:minimize', 'window:toggle_maximize', 'window:close']);
  });

  group.test('the frame with a launcher update on offer and the profile open has no serious or critical axe finding', async ({ page, open, studio }) => {
    await startSignedIn(page, open, studio, { 'updater:check': { value: { version: '0.7.0', body: 'Faster starts.' } } });
    // The first check of the launcher's own updates comes 8 s after the start.
    await page.clock.runFor(8_000);
    const update = page.locator('header.titlebar button.title-update');
    await update.waitFor();
    assert.equal(await update.getAttribute('title'), 'Install Quillmarsh Launcher 0.7.0 and restart');
    await page.locator('header.titlebar .title-user').click();
    assert.equal(await page.locator('.rail .rail-item.current').count(), 0);
    assert.equal(await page.locator('.rail .rail-blade').count(), 0);
    assert.equal(await page.locator('header.titlebar .title-user.current[aria-current="page"]').count(), 1);
    // axe runs on the page's timers.
    await page.clock.resume();
    await assertAccessible(page, 'the frame');
  });
});

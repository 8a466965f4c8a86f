// Details a careful user meets, in Chromium with the fake shell: spinners that turn, the
// festive colour of a failed bar, the splash's staggered lines, descriptions that can be
// selected, and no tooltip over the manage button's own open menu.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { emitProgress, report } from '../lib/dock.js';
import { useChromium } from '../lib/harness.js';
import { holdClockAt, JUNE, outOfSeason } from '../lib/page-clock.js';
import { openSignedIn, settingsFor } from '../lib/signed-in.js';
import { control } from '../lib/studio-calls.js';

const CURRENT = { 'moss-harbor': '1.1.0', tidewright: '2.0.0' };
const DECEMBER = new Date(2026, 11, 10, 12, 0, 0).getTime();
const rail = (page, index) => page.locator('.rail-nav button.rail-item').nth(index).click();
const RAIL = { store: 0, library: 1, downloads: 2, settings: 3 };

const signedIn = (page, open, studio, { festive = false, answers = {} } = {}) =>
  openSignedIn(page, open, studio, {
    versions: CURRENT,
    path: festive ? '/?season=on' : '/?season=off',
    answers: { fetch_releases: { value: [] }, ...answers },
    prepare: async () => {
      await page.addInitScript(() => localStorage.setItem('qm-xmas-snow', 'off'));
      await page.clock.install({ time: festive ? DECEMBER : JUNE });
    },
  });

// What makes a spinner: a round ring with one coloured side, turning, and nothing else drawn.
const spinnerLook = (locator) =>
  locator.evaluate((el) => {
    const s = getComputedStyle(el);
    return {
      animation: s.animationName,
      endless: s.animationIterationCount,
      radius: s.borderTopLeftRadius,
      size: [s.width, s.height],
      image: s.backgroundImage,
      ring: s.borderTopColor !== s.borderRightColor && s.borderTopStyle === 'solid',
    };
  });
const SPINNER = { animation: 'spin', endless: 'infinite', radius: '50%', size: ['16px', '16px'], image: 'none', ring: true };

describe('details', () => {
  const group = useChromium('details');

  group.test('the browser sign-in\'s spinners turn, while the code comes and while the browser is waited for', async ({ page, open, studio }) => {
    await control(studio, '/__control/reset', {});
    await control(studio, '/__control/fault', { path: '/api/auth/device/start', kind: 'delay', ms: 4_000, times: 1 });
    await outOfSeason(page);
    await open('/', { shell: { answers: { get_settings: { value: settingsFor(studio) }, open_url: { value: null } } } });
    await page.getByRole('button', { name: 'Sign in with your browser' }).click();
    const fetching = page.locator('.gate-panel .waiting', { hasText: 'Getting a code' }).locator('.spinner');
    assert.deepEqual(await spinnerLook(fetching), SPINNER);
    await page.locator('.device-code').waitFor();
    assert.deepEqual(await spinnerLook(page.locator('.gate-panel .waiting .spinner')), SPINNER);
  });

  // A sync that stopped, on the library game page, the downloads page and the dock.
  const FAILED_BARS = [
    { season: 'festive', festive: true, fill: 'rgb(168, 196, 176)' },
    { season: 'out of season', festive: false, fill: 'rgb(255, 93, 115)' },
  ];
  for (const { season, festive, fill } of FAILED_BARS) {
    group.test(`${season}, a failed progress bar takes its failed colour everywhere it shows`, async ({ page, open, studio }) => {
      await page.setViewportSize({ width: 1280, height: 800 });
      await signedIn(page, open, studio, { festive });
      await emitProgress(page, report('moss-harbor', 'error', { doneBytes: 300, message: 'The disk is full' }));
      const fills = {};
      const read = async (where, selector) => {
        await page.locator(selector).first().waitFor();
        fills[where] = await page.locator(selector).first().evaluate((el) => {
          const s = getComputedStyle(el);
          return `${s.backgroundColor} ${s.backgroundImage}`;
        });
      };
      await read('dock', '.app .dock.error .dock-bar > span');
      await rail(page, RAIL.library);
      await page.locator('.library-home .capsule', { hasText: 'Moss Harbor' }).click();
      await read('game page', '.library-game .play-progress.error .bar > span');
      await rail(page, RAIL.downloads);
      await read('downloads', '.page.downloads .dl-row .bar.error > span');
      assert.deepEqual(fills, { dock: `${fill} none`, 'game page': `${fill} none`, downloads: `${fill} none` });
    });
  }

  group.test('the splash brings its lines in one after another: at 1.3 s, 1.45 s and 1.6 s, from the top', async ({ page, open, studio }) => {
    await page.setViewportSize({ width: 1280, height: 800 });
    await holdClockAt(page, JUNE);
    await open('/', { shell: { answers: { get_settings: { value: settingsFor(studio) } } } });
    await page.locator('.splash .splash-step').waitFor();
    const entrances = await page.evaluate(() =>
      [...document.querySelectorAll('.splash *')]
        .filter((el) => getComputedStyle(el).animationName.split(', ').includes('fade-up'))
        .map((el) => ({ top: el.getBoundingClientRect().top, delay: getComputedStyle(el).animationDelay }))
        .sort((a, b) => a.top - b.top)
        .map((entrance) => entrance.delay),
    );
    assert.deepEqual(entrances, ['1.3s', '1.45s', '1.6s']);
  });

  const DESCRIPTIONS = [
    { page: 'store', reach: (page) => page.locator('.store-catalog .capsule', { hasText: 'Moss Harbor' }).click(), at: '.game-page .about-text' },
    {
      page: 'library',
      reach: async (page) => {
        await rail(page, RAIL.library);
        await page.locator('.library-home .capsule', { hasText: 'Moss Harbor' }).click();
      },
      at: '.library-game .about-text',
    },
  ];
  for (const { page: where, reach, at } of DESCRIPTIONS) {
    group.test(`a game's description on its ${where} page can be selected`, async ({ page, open, studio }) => {
      const description = 'The sea came in one winter and never quite left.\n\nEvery tide rearranges the harbour a little.';
      const games = [{ id: 'moss-harbor', title: 'Moss Harbor', latestVersion: '1.1.0', sizeBytes: 1000, description }];
      await signedIn(page, open, studio, { answers: { fetch_games: { value: games } } });
      await reach(page);
      // Three clicks on the first line take its paragraph.
      await page.locator(at).click({ clickCount: 3, position: { x: 12, y: 8 } });
      const selected = await page.evaluate(() => window.getSelection().toString());
      assert.match(selected, /^The sea came in one winter and never quite left\./);
    });
  }

  group.test("the manage button's tooltip stays away while its menu is open", async ({ page, open, studio }) => {
    await signedIn(page, open, studio);
    await rail(page, RAIL.library);
    await page.locator('.library-home .capsule', { hasText: 'Moss Harbor' }).click();
    const gear = page.locator('.library-game .manage-gear');
    assert.equal(await gear.getAttribute('title'), 'Manage');
    await gear.click();
    await page.locator('.manage-menu').waitFor();
    assert.equal(await gear.getAttribute('title'), null, 'no tooltip while the menu is open');
    assert.equal(await gear.getAttribute('aria-label'), 'Manage', 'the button keeps its name');
    await page.keyboard.press('Escape');
    await page.locator('.manage-menu').waitFor({ state: 'detached' });
    assert.equal(await gear.getAttribute('title'), 'Manage');
  });
});

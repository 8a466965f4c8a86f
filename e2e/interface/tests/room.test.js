// Room for everything at the launcher's sizes: the sign-in panel beside the window's buttons,
// a long row of covers, the dock over a page's last controls, and long unbroken words in
// their boxes. Bounding boxes in Chromium with the fake shell.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { emitProgress, report } from '../lib/dock.js';
import { useChromium } from '../lib/harness.js';
import { outOfSeason } from '../lib/page-clock.js';
import { installed, openSignedIn, settingsFor } from '../lib/signed-in.js';
import { until } from '../lib/until.js';

const CURRENT = { 'moss-harbor': '1.1.0', tidewright: '2.0.0' };
const rail = (page, index) => page.locator('.rail-nav button.rail-item').nth(index).click();
const RAIL = { store: 0, library: 1, downloads: 2, settings: 3 };

const signedIn = (page, open, studio, { lang, answers = {} } = {}) =>
  openSignedIn(page, open, studio, {
    versions: CURRENT,
    answers,
    prepare: async () => {
      if (lang) await page.addInitScript((code) => localStorage.setItem('qm-lang', code), lang);
      await outOfSeason(page);
    },
  });

// `count` games of the catalogue, titles in alphabetical order as the library sorts them.
const manyGames = (count) =>
  Array.from({ length: count }, (_, i) => ({
    id: `game-${String(i).padStart(2, '0')}`,
    title: `Game ${String.fromCharCode(65 + i)}`,
    accent: ['#5fae7b', '#d9703a', '#3a7fd9'][i % 3],
    latestVersion: '1.0.0',
    sizeBytes: 1000,
  }));

describe('room for everything', () => {
  const group = useChromium('room');

  for (const [width, height] of [[1280, 800], [980, 640]]) {
    group.test(`at ${width} × ${height} the sign-in panel with an error line stays below the title bar's buttons`, async ({ page, open, studio }) => {
      await page.setViewportSize({ width, height });
      await outOfSeason(page);
      await open('/', { shell: { answers: { get_settings: { value: settingsFor(studio) } } } });
      // With the providers in, the panel is at its tallest.
      await page.locator('.gate-panel .social-button', { hasText: 'Continue with Google' }).waitFor();
      await page.locator('.gate-panel form.auth-form button[type="submit"]').click();
      await page.locator('.gate-panel .form-error').waitFor();
      const boxes = await page.evaluate(() => {
        const rect = (el) => el.getBoundingClientRect();
        return {
          panel: rect(document.querySelector('.gate-panel')),
          bar: rect(document.querySelector('.titlebar')),
          buttons: [...document.querySelectorAll('.window-buttons button')].map(rect),
        };
      });
      assert.ok(boxes.panel.top >= boxes.bar.bottom, `the panel's top ${boxes.panel.top} is below the title bar's bottom ${boxes.bar.bottom}`);
      assert.ok(boxes.panel.bottom <= height, `the panel's bottom ${boxes.panel.bottom} is inside the window`);
      for (const button of boxes.buttons) {
        assert.ok(button.bottom <= boxes.panel.top || button.left >= boxes.panel.right, 'no window button lies over the panel');
      }
    });
  }

  // The row's start and end can be scrolled into view; while everything fits it stands centred.
  const STRIPS = [
    { games: 20, lang: 'en' },
    { games: 20, lang: 'ar' },
    { games: 2, lang: 'en' },
  ];
  for (const { games, lang } of STRIPS) {
    group.test(`the library's row of covers with ${games} games, ${lang}: its first and last covers can be reached`, async ({ page, open, studio }) => {
      await page.setViewportSize({ width: 1280, height: 800 });
      const catalogue = manyGames(games);
      await signedIn(page, open, studio, { lang, answers: { get_installed: { value: [] }, fetch_games: { value: catalogue } } });
      await rail(page, RAIL.library);
      await page.locator('.library-home .capsule').first().click();
      await page.locator('.film-strip button').nth(games - 1).waitFor();
      const seen = await page.evaluate(() => {
        const strip = document.querySelector('.film-strip');
        const covers = strip.querySelectorAll('button');
        const inside = (el) => {
          const s = strip.getBoundingClientRect();
          const r = el.getBoundingClientRect();
          return r.left >= s.left - 0.5 && r.right <= s.right + 0.5;
        };
        const rtl = getComputedStyle(strip).direction === 'rtl';
        const overflow = strip.scrollWidth - strip.clientWidth;
        strip.scrollLeft = 0;
        const first = inside(covers[0]);
        strip.scrollLeft = rtl ? -overflow : overflow;
        const last = inside(covers[covers.length - 1]);
        const s = strip.getBoundingClientRect();
        const a = covers[0].getBoundingClientRect();
        const b = covers[covers.length - 1].getBoundingClientRect();
        return { overflow, first, last, margins: [Math.min(a.left, b.left) - s.left, s.right - Math.max(a.right, b.right)] };
      });
      assert.equal(seen.first, true, 'the first cover is inside the row at its start');
      assert.equal(seen.last, true, 'the last cover is inside the row at its end');
      if (seen.overflow === 0) assert.ok(Math.abs(seen.margins[0] - seen.margins[1]) <= 1, `centred while it fits: ${seen.margins}`);
      else assert.ok(games > 10, `only a long row overflows (${seen.overflow}px)`);
    });
  }

  // Each page scrolled to its end with a download in the dock: no control is under the dock.
  const PAGES = [
    { name: 'the profile', reach: (page) => page.locator('.title-user').click(), shown: '.profile-page' },
    { name: 'the settings', reach: (page) => rail(page, RAIL.settings), shown: '.settings-page' },
    { name: 'the store', reach: (page) => rail(page, RAIL.store), shown: '.page.store .store-catalog' },
    { name: 'the library', reach: (page) => rail(page, RAIL.library), shown: '.library-home' },
    {
      name: "a store game's page",
      reach: async (page) => {
        await rail(page, RAIL.store);
        await page.locator('.store-catalog .capsule').first().click();
      },
      shown: '.page.game-page',
    },
    {
      name: "a library game's page over a row of 12 covers",
      games: manyGames(12),
      reach: async (page) => {
        await rail(page, RAIL.library);
        await page.locator('.library-home .capsule').first().click();
      },
      shown: '.film-strip',
    },
  ];
  for (const { name, games, reach, shown } of PAGES) {
    group.test(`${name} at its end leaves its last controls clear of the dock`, async ({ page, open, studio }) => {
      await page.setViewportSize({ width: 1280, height: 800 });
      const catalogue = games ? { fetch_games: { value: games }, get_installed: { value: [] } } : {};
      await signedIn(page, open, studio, { answers: { fetch_releases: { value: [] }, ...catalogue } });
      await emitProgress(page, report(games ? games[0].id : 'moss-harbor', 'downloading', { doneBytes: 200, speedBps: 100 }));
      await page.locator('.app .dock').waitFor();
      await reach(page);
      await page.locator(`main.content ${shown}`).waitFor();
      await until(async () => {
        const box = await page.locator('.app .dock').boundingBox();
        return box && box.y + box.height <= 800;
      }, 'the dock in place');
      const covered = await page.evaluate(() => {
        const content = document.querySelector('main.content');
        content.scrollTop = content.scrollHeight;
        const dock = document.querySelector('.app .dock').getBoundingClientRect();
        const controls = content.querySelectorAll('button, a[href], input, select, textarea');
        return [...controls]
          .filter((el) => {
            const r = el.getBoundingClientRect();
            if (r.width === 0 || r.height === 0 || getComputedStyle(el).visibility === 'hidden') return false;
            return r.left < dock.right && r.right > dock.left && r.top < dock.bottom && r.bottom > dock.top;
          })
          .map((el) => el.getAttribute('aria-label') ?? el.textContent.trim());
      });
      assert.deepEqual(covered, [], 'controls under the dock');
    });
  }

  const LONG_ADDRESS = `${'the.longest.address.anyone.ever.typed'.repeat(2)}@quillmarsh-example-games.com`;
  const LONG_PATH = `/home/you/${'VeryLongFolderNameWithoutAnyBreak'.repeat(4)}/moss-harbor`;
  const LONG_WORD = `https://quillmarsh.example/${'windswept'.repeat(14)}`;
  // A text that holds one unbroken word, the box it must keep inside, and how it gets shown.
  const WORDS = [
    {
      name: 'an e-mail on the sent password-reset panel',
      text: '.gate-panel .auth-done',
      box: '.gate-panel',
      show: async (page, open, studio) => {
        await outOfSeason(page);
        await open('/', { shell: { answers: { get_settings: { value: settingsFor(studio) } } } });
        await page.locator('.gate-panel').getByRole('button', { name: 'Forgot password?' }).click();
        await page.locator('#reset-email').fill(LONG_ADDRESS);
        await page.locator('.gate-panel form.auth-form button[type="submit"]').click();
        await page.locator('.gate-panel .auth-done').waitFor();
      },
    },
    {
      name: "an install path in a library game's facts",
      text: '.library-game .facts',
      box: '.library-game .game-side',
      show: async (page, open, studio) => {
        const games = installed(CURRENT).map((game) => ({ ...game, installPath: LONG_PATH }));
        await signedIn(page, open, studio, { answers: { get_installed: { value: games }, fetch_releases: { value: [] } } });
        await rail(page, RAIL.library);
        await page.locator('.library-home .capsule').first().click();
        await page.locator('.library-game .facts').waitFor();
      },
    },
    {
      name: "a word of a game's description",
      text: '.game-page .about-text',
      box: '.game-page .about',
      show: async (page, open, studio) => {
        const games = [{ id: 'moss-harbor', title: 'Moss Harbor', latestVersion: '1.1.0', sizeBytes: 1000, description: `See ${LONG_WORD} for more.` }];
        await signedIn(page, open, studio, { answers: { fetch_games: { value: games }, fetch_releases: { value: [] } } });
        await page.locator('.store-catalog .capsule').first().click();
        await page.locator('.game-page .about-text').waitFor();
      },
    },
    {
      name: 'a path in a toast',
      text: '.toast',
      box: 'body',
      show: async (page, open, studio) => {
        await signedIn(page, open, studio, { answers: { launch_game: { error: `Could not start ${LONG_PATH}/bin/moss-harbor` } } });
        await rail(page, RAIL.library);
        await page.locator('.library-home .capsule').first().click();
        await page.locator('.library-game .deck .button.play').click();
        await page.locator('.toast', { hasText: 'Could not start' }).waitFor();
      },
    },
  ];
  for (const { name, text, box, show } of WORDS) {
    group.test(`${name} wraps inside its box`, async ({ page, open, studio }) => {
      await page.setViewportSize({ width: 1280, height: 800 });
      await show(page, open, studio);
      const seen = await page.evaluate(([t, b]) => {
        const el = document.querySelector(t);
        const outer = document.querySelector(b).getBoundingClientRect();
        const range = document.createRange();
        range.selectNodeContents(el);
        const words = range.getBoundingClientRect();
        return {
          overflow: el.scrollWidth - el.clientWidth,
          words: [words.left, words.right].map(Math.round),
          box: [outer.left, outer.right].map(Math.round),
        };
      }, [text, box]);
      assert.ok(seen.overflow <= 1, `the text box scrolls ${seen.overflow}px sideways`);
      assert.ok(seen.words[0] >= seen.box[0] - 1 && seen.words[1] <= seen.box[1] + 1, `the words at ${seen.words} stay inside ${seen.box}`);
    });
  }
});

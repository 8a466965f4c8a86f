// The focus ring as a keyboard user sees it: each control reached by Tab, the pixels around
// it compared with the same place once the focus has left. A ring drawn and then clipped away
// by a slanted cut, or a field border that a rule of its own keeps transparent, counts no gold.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { emitProgress, report } from '../lib/dock.js';
import { useChromium } from '../lib/harness.js';
import { outOfSeason } from '../lib/page-clock.js';
import { countColour, decodePng } from '../lib/png.js';
import { openSignedIn, settingsFor } from '../lib/signed-in.js';

// The sheet's ring colour out of season, and how far an antialiased edge may stray from it.
const GOLD = [0x8f, 0xdc, 0xff];
const TOLERANCE = 24;
const CURRENT = { 'moss-harbor': '1.1.0', tidewright: '2.0.0' };

// Presses Tab until the focus is on the `nth` element that `selector` finds.
async function tabTo(page, selector, nth = 0) {
  for (let presses = 0; presses < 120; presses += 1) {
    await page.keyboard.press('Tab');
    const there = await page.evaluate(([s, n]) => document.activeElement === document.querySelectorAll(s)[n], [selector, nth]);
    if (there) return;
  }
  throw new Error(`Tab never reached ${selector} #${nth}`);
}

// Gold pixels in and around the focused element's box, with the focus on it and then off it.
async function ringPixels(page) {
  const box = await page.evaluate(() => {
    const r = document.activeElement.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  const viewport = page.viewportSize();
  const x = Math.max(0, Math.floor(box.x) - 6);
  const y = Math.max(0, Math.floor(box.y) - 6);
  const clip = {
    x,
    y,
    width: Math.min(viewport.width, Math.ceil(box.x + box.width) + 6) - x,
    height: Math.min(viewport.height, Math.ceil(box.y + box.height) + 6) - y,
  };
  const gold = async () => countColour(decodePng(await page.screenshot({ clip, animations: 'disabled', caret: 'hide' })), GOLD, TOLERANCE);
  const focused = await gold();
  await page.evaluate(() => document.activeElement.blur());
  const left = await gold();
  return { added: focused - left, perimeter: 2 * (box.width + box.height) };
}

const signedIn = (page, open, studio) =>
  openSignedIn(page, open, studio, { versions: CURRENT, prepare: () => outOfSeason(page) });

// The sign-in gate, out of season.
async function atGate(page, open, studio) {
  await outOfSeason(page);
  await open('/', { shell: { answers: { get_settings: { value: settingsFor(studio) } } } });
  await page.locator('.gate-panel').waitFor();
}

// The store, its second featured panel shown.
async function atFeatured(page, open, studio) {
  await signedIn(page, open, studio);
  await page.locator('.blades .blade').nth(1).waitFor();
}

const rail = (page, name) => page.locator('.rail-nav button.rail-item', { hasText: name }).click();

// Each control, the way to its page, and where Tab finds it.
const CONTROLS = [
  {
    name: "the gate's compact language list",
    reach: atGate,
    selector: '#gate-language',
  },
  {
    name: 'the "Keep me signed in" box',
    reach: atGate,
    selector: '.auth-row .check input[type="checkbox"]',
  },
  {
    name: 'the settings\' "Keep games up to date" box',
    reach: async (page, open, studio) => {
      await signedIn(page, open, studio);
      await rail(page, 'Settings');
      await page.locator('.settings-page').waitFor();
    },
    selector: '#auto-update',
  },
  {
    name: 'the open featured panel',
    reach: atFeatured,
    selector: '.blade-hit',
  },
  {
    name: 'a closed featured panel',
    reach: atFeatured,
    selector: '.blade-hit',
    nth: 1,
  },
  {
    name: "a download row's picture",
    reach: async (page, open, studio) => {
      await signedIn(page, open, studio);
      await emitProgress(page, report('moss-harbor', 'paused', { doneBytes: 300 }));
      await rail(page, 'Downloads');
      await page.locator('.dl-row .dl-row-art').waitFor();
    },
    selector: '.dl-row-art',
  },
];

describe('the focus ring', () => {
  const group = useChromium('focus-rings');

  for (const { name, reach, selector, nth = 0 } of CONTROLS) {
    group.test(`${name} shows the gold ring when reached by Tab`, async ({ page, open, studio }) => {
      await page.setViewportSize({ width: 1280, height: 800 });
      await reach(page, open, studio);
      // The pointer rests away from every control, so no hover look enters the comparison.
      await page.mouse.move(640, 30);
      await tabTo(page, selector, nth);
      const { added, perimeter } = await ringPixels(page);
      assert.ok(added >= 0.7 * perimeter, `${added} gold pixels appear with the focus; a ring around a box of perimeter ${perimeter} shows at least ${Math.round(0.7 * perimeter)}`);
    });
  }
});

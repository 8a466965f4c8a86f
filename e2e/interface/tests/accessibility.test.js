// axe-core over the pages the built root shows today, each reached with the fake shell as a
// launcher would reach it, and the check itself on a page with a fault put in on purpose.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { assertAccessible } from '../lib/axe.js';
import { useChromium } from '../lib/harness.js';
import { holdClockAt, JUNE, outOfSeason } from '../lib/page-clock.js';
import { settingsFor, signedInAnswers, storedStudioSession } from '../lib/signed-in.js';

const NOTHING_INSTALLED = { get_installed: { value: [] } };
const SIGN_IN_GATE = '.app.gate-app > .gate';

const PAGES = [
  {
    // It stays while the settings are on their way, up to 9 s by the page's clock: held, that
    // clock moves only as axe needs it to.
    name: 'the splash',
    signedIn: false,
    heldClock: true,
    answers: () => ({ get_settings: { hang: true } }),
    shown: (page) => page.locator('.app > .splash .splash-step', { hasText: 'Waking up the launcher' }),
  },
  {
    name: 'the settings failure',
    signedIn: false,
    answers: () => ({ get_settings: { error: 'Could not read settings.json: Permission denied' } }),
    shown: (page) => page.locator('.settings-failed[role="alert"]'),
  },
  {
    name: 'the sign-in gate',
    signedIn: false,
    answers: (studio) => ({ get_settings: { value: settingsFor(studio) } }),
    shown: (page) => page.locator(SIGN_IN_GATE),
  },
  {
    name: "the store's offline page",
    signedIn: true,
    answers: (studio) => signedInAnswers(studio, { ...NOTHING_INSTALLED, fetch_games: { error: 'Cannot reach the studio' } }),
    shown: (page) => page.locator('main.content .store-state', { hasText: 'Cannot reach the studio' }),
  },
  {
    name: "the store's empty page",
    signedIn: true,
    answers: (studio) => signedInAnswers(studio, { ...NOTHING_INSTALLED, fetch_games: { value: [] } }),
    shown: (page) => page.locator('main.content .store-state', { hasText: 'There are no games in the store yet.' }),
  },
];

describe('accessibility of the root', () => {
  const group = useChromium('accessibility');

  for (const { name, signedIn, heldClock = false, answers, shown } of PAGES) {
    group.test(`${name} has no serious or critical axe finding`, async ({ page, open, studio }) => {
      if (signedIn) await storedStudioSession(page, studio);
      await (heldClock ? holdClockAt(page, JUNE) : outOfSeason(page));
      await open('/', { shell: { answers: answers(studio) } });
      await shown(page).waitFor();
      await assertAccessible(page, name, { heldClock });
      assert.equal(await shown(page).count(), 1, `${name} was still on show when checked`);
    });
  }

  group.test('a button with no name fails the check by its rule, "button-name", and shows where it is', async ({ page, open, studio }) => {
    await outOfSeason(page);
    await open('/', { shell: { answers: { get_settings: { value: settingsFor(studio) } } } });
    await page.locator(SIGN_IN_GATE).waitFor();
    await page.evaluate(() => {
      const button = document.createElement('button');
      button.id = 'seeded-fault';
      document.body.append(button);
    });
    await assert.rejects(assertAccessible(page, 'the sign-in gate with a seeded fault'), (error) => {
      assert.match(error.message, /^axe finds \d+ serious or critical problem\(s\) on the sign-in gate with a seeded fault:\n/);
      assert.match(error.message, /\n {2}button-name \(critical\): Buttons must have discernible text\n( {4}at .*\n)* {4}at #seeded-fault(\n|$)/);
      return true;
    });
  });
});

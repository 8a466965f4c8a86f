// The store's pages in the built page: in preview mode over the preview's sample games, and
// with the fake shell answering the catalogue as the stand-in studio serves it, signed in as
// the studio's player, who owns moss-harbor and tidewright but not ember-vale.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { upcomingGames } from '../../../tools/studio/routes/demo-games.mjs';
import { assertAccessible } from '../lib/axe.js';
import { cspViolations, shellCalls, useChromium } from '../lib/harness.js';
import { outOfSeason, pastSplash } from '../lib/page-clock.js';
import { signedInAnswers, storedPreviewSession, storedStudioSession } from '../lib/signed-in.js';
import { control } from '../lib/studio-calls.js';
import { until } from '../lib/until.js';

// The page's day for the studio's catalogue: the studio's own today, read back from the
// release date it gives lanternfall, which it counts from that day (the machine's clock read
// here could already show the next one); in the festive season the first day after it
// instead, which keeps the season's decorations away and still comes before the release.
function studioToday(gamesJs) {
  const found = /id: "lanternfall",[^}]*?releaseDate: "(\d{4}-\d{2}-\d{2})"/.exec(gamesJs);
  assert.ok(found, 'games.js gives lanternfall a release date');
  const { releaseInDays } = upcomingGames.find((game) => game.id === 'lanternfall');
  const today = new Date(Date.parse(found[1]) - releaseInDays * 24 * 60 * 60 * 1000);
  return new Date(today.getUTCFullYear(), today.getUTCMonth(), today.getUTCDate(), 12);
}

async function ordinaryDay(page, gamesJs) {
  const today = studioToday(gamesJs);
  const inSeason = today.getMonth() === 11 || (today.getMonth() === 0 && today.getDate() <= 6);
  const year = today.getMonth() === 11 ? today.getFullYear() + 1 : today.getFullYear();
  await page.clock.install({ time: inSeason ? new Date(year, 0, 7, 12).getTime() : today.getTime() });
}

const callsNamed = async (page, name) => (await shellCalls(page)).filter((c) => c.name === name);

// The store's home once the splash has gone.
async function storeHome(page) {
  await pastSplash(page);
  await page.locator('.app main.content.view-store .page.store').waitFor();
}

const texts = (locator) => locator.allTextContents();

async function studioText(studio, path) {
  const res = await fetch(`${studio.httpOrigin}${path}`);
  assert.equal(res.status, 200, path);
  return res.text();
}

// With the shell, signed in, nothing installed, and the catalogue and website games the studio
// serves; `extra` replaces or adds answers. Answers the studio's games once the store shows.
async function openShellStore(page, open, studio, extra = {}) {
  await control(studio, '/__control/reset', {});
  const games = JSON.parse(await studioText(studio, '/api/games'));
  const gamesJs = await studioText(studio, '/games.js');
  await storedStudioSession(page, studio);
  await ordinaryDay(page, gamesJs);
  await open('/', {
    shell: {
      answers: signedInAnswers(studio, {
        get_installed: { value: [] },
        fetch_games: { value: games },
        fetch_site_catalog: { value: gamesJs },
        ...extra,
      }),
    },
  });
  await storeHome(page);
  return games;
}

describe('the store', () => {
  const group = useChromium('store');

  group.test('preview mode: the sample games fill the carousel and the catalogue; search, genre and a game page work', async ({ page, open, studio }) => {
    await storedPreviewSession(page, studio);
    await outOfSeason(page);
    await open('/');
    await storeHome(page);

    const store = page.locator('.page.store');
    assert.equal(await store.locator('section.blades[aria-label="Featured"] .blade').count(), 5);
    assert.deepEqual(await texts(store.locator('.store-catalog .capsule .capsule-title')), [
      'Glasswing', 'Hollow Keep', 'Paper Comets', 'Driftlight', 'Tinker Tide',
    ]);
    assert.equal(await store.locator('.capsule.upcoming').count(), 0, 'the preview has no website games');
    assert.deepEqual(await texts(store.locator('.store-tools .chip')), [
      'Your store', 'Adventure', 'Puzzle', 'Racing', 'Simulation', 'Strategy',
    ]);
    assert.equal(await store.locator('.strip-list .strip').count(), 4);

    await store.getByRole('searchbox', { name: 'Search the store' }).fill('  GLASS ');
    assert.equal(await store.locator('.store-results h2').textContent(), '1 result');
    assert.equal(await store.locator('section.blades').count(), 0);
    await store.getByRole('button', { name: 'Puzzle', exact: true }).click();
    assert.equal(await store.locator('.store-results h2').textContent(), '0 results in Puzzle');
    assert.equal(await store.locator('.store-results p').textContent(), 'Nothing matches. Try another name.');
    await store.getByRole('button', { name: 'Your store' }).click();
    assert.equal(await store.getByRole('searchbox').inputValue(), '');

    await store.locator('.store-catalog .capsule', { hasText: 'Paper Comets' }).click();
    const game = page.locator('article.game-page');
    assert.equal(await game.locator('h1').textContent(), 'Paper Comets');
    await game.locator('.deck .button.primary.large').waitFor();
    await game.getByRole('button', { name: 'All games' }).click();
    await store.locator('section.blades .blade.open').waitFor();
    assert.deepEqual(await cspViolations(page), []);
  });

  group.test('with the shell: browse, search, buy ember-vale, install an owned game, and lanternfall is not out yet', async ({ page, open, studio }) => {
    const releasesOf = async (id) => JSON.parse(await studioText(studio, `/api/games/${id}/releases`));
    const games = await openShellStore(page, open, studio, {
      fetch_releases: { value: await releasesOf('ember-vale') },
      open_url: { value: null },
    });
    const store = page.locator('.page.store');
    const titles = games.map((g) => g.title);
    await until(async () => (await store.locator('.store-catalog .capsule').count()) === games.length + 1, 'the website game in the catalogue');
    assert.deepEqual(await texts(store.locator('.store-catalog .capsule-title')), [...titles, 'Lanternfall']);
    assert.equal(await store.locator('.store-catalog .capsule.upcoming').count(), 1);
    assert.equal(await store.locator('.strip-list .strip').count(), Math.min(4, games.length));
    assert.equal(await store.locator('.strip-list .strip', { hasText: 'Lanternfall' }).count(), 0);

    // Search reaches the page of a game the player does not own.
    await store.getByRole('searchbox', { name: 'Search the store' }).fill('ember');
    assert.equal(await store.locator('.store-results h2').textContent(), '1 result');
    await store.locator('.store-results .capsule').click();
    const game = page.locator('article.game-page');
    assert.equal(await game.locator('h1').textContent(), 'Ember Vale');
    assert.equal(await game.locator('.deck h2').textContent(), 'Buy Ember Vale');
    const price = new Intl.NumberFormat('en', { style: 'currency', currency: 'LKR', minimumFractionDigits: 0, maximumFractionDigits: 0 })
      .format(games.find((g) => g.id === 'ember-vale').priceNow);
    const buy = game.getByRole('button', { name: `Buy ${price}` });
    assert.equal(await buy.getAttribute('title'), 'Buy this game on the Quillmarsh website');
    await game.locator('.patch-notes li').first().waitFor();
    assert.equal(await game.locator('.patch-notes h2').textContent(), 'Recent updates');
    await assertAccessible(page, 'a game page of the store');
    await buy.click();
    await until(async () => (await callsNamed(page, 'open_url')).length === 1, 'the checkout to open');
    assert.deepEqual((await callsNamed(page, 'open_url'))[0].args, { url: `${studio.httpOrigin}/checkout.html?game=ember-vale` });

    // Back in the store, with the search gone; an owned game installs.
    await game.getByRole('button', { name: 'All games' }).click();
    assert.equal(await store.getByRole('searchbox').inputValue(), '');
    await page.evaluate((list) => window.__FAKE_SHELL__.answer('fetch_releases', { value: list }), await releasesOf('moss-harbor'));
    await store.locator('.store-catalog .capsule', { hasText: 'Moss Harbor' }).click();
    assert.equal(await game.locator('.deck h2').textContent(), 'Install Moss Harbor');
    await game.locator('.deck').getByRole('button', { name: 'Install', exact: true }).click();
    await until(async () => (await callsNamed(page, 'start_sync')).length === 1, 'the install to start');
    assert.equal((await callsNamed(page, 'start_sync'))[0].args.gameId, 'moss-harbor');
    // The install overlay covers the page until it is sent to the background.
    await page.locator('.install-screen .install-hide').click();

    // The website's coming game: its release text and no button or notes.
    await page.evaluate(() => window.__FAKE_SHELL__.answer('fetch_releases', { error: 'Invalid game id' }));
    await game.getByRole('button', { name: 'All games' }).click();
    await store.locator('.store-catalog .capsule.upcoming').click();
    assert.equal(await game.locator('h1').textContent(), 'Lanternfall');
    assert.equal(await game.locator('.deck h2').textContent(), 'Lanternfall is not out yet');
    const release = await game.locator('.deck-text p').textContent();
    assert.ok(release.length > 0);
    assert.equal(await game.locator('.deck-actions button').count(), 0);
    assert.equal(await game.locator('.patch-notes').count(), 0);
    const facts = await game.locator('.facts dt').allTextContents();
    assert.ok(facts.includes('Release') && !facts.includes('Version'), facts.join(', '));
    assert.deepEqual(await cspViolations(page), []);
  });

  group.test('the store home has no serious or critical axe finding', async ({ page, open, studio }) => {
    await openShellStore(page, open, studio);
    await page.locator('.store-catalog .capsule.upcoming').waitFor();
    await assertAccessible(page, 'the store home');
    await page.getByRole('searchbox', { name: 'Search the store' }).fill('a');
    await assertAccessible(page, 'the store\'s search results');
  });
});

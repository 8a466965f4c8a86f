// The install overlay and the cancel dialog of the built page with the fake shell: an install
// starts from the store's action button, scripted `sync-progress` reports move it on, and the
// fake's call log shows what reached the native side.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { assertAccessible } from '../lib/axe.js';
import { emitProgress } from '../lib/dock.js';
import { shellCalls, useChromium } from '../lib/harness.js';
import { outOfSeason, pastSplash, SPLASH_MS } from '../lib/page-clock.js';
import { quiet } from '../lib/quiet.js';
import { signedInAnswers, storedStudioSession } from '../lib/signed-in.js';
import { control } from '../lib/studio-calls.js';
import { until } from '../lib/until.js';

const GAME = 'moss-harbor';

function report(phase, extra = {}) {
  return { gameId: GAME, phase, doneBytes: 0, totalBytes: 0, speedBps: 0, file: '', message: null, ...extra };
}

const callsNamed = async (page, name) => (await shellCalls(page)).filter((c) => c.name === name);
const sentSince = async (page, before) => (await shellCalls(page)).slice(before).map((c) => c.name);

// A signed-in player with nothing installed opens Moss Harbor's store page and installs it
// with the page's action button; answers the session token.
async function installFromStore(page, open, studio) {
  await control(studio, '/__control/reset', {});
  const { token } = await storedStudioSession(page, studio);
  await outOfSeason(page);
  // The overlay's backdrop drifts for ever under a wide blur, which headless Chromium draws
  // without a GPU, frame after frame: on a busy machine that starves the page and the axe
  // checks. Reduced motion stills it and leaves the overlay's behaviour as it is.
  await page.emulateMedia({ reducedMotion: 'reduce' });
  const answers = signedInAnswers(studio, {
    get_installed: { value: [] },
    cancel_sync: { value: null },
    launch_game: { value: null },
  });
  await open('/', { shell: { answers } });
  // Past the splash and the launcher's own first update check, 8 s after start, which would
  // otherwise come at some moment of what the tests count.
  await pastSplash(page, SPLASH_MS.most);
  await page.locator('button.capsule', { hasText: 'Moss Harbor' }).first().click();
  await page.locator('.game-page .deck-actions').getByRole('button', { name: 'Install', exact: true }).click();
  await until(async () => (await callsNamed(page, 'start_sync')).length === 1, 'start_sync');
  assert.deepEqual((await callsNamed(page, 'start_sync'))[0].args, { gameId: GAME, title: 'Moss Harbor', token, verify: false });
  return token;
}

// The overlay as a user reads it.
function overlayOf(page) {
  const overlay = page.getByRole('dialog', { name: /Moss Harbor/ }).and(page.locator('.install-screen'));
  return {
    overlay,
    read: async () => ({
      heading: await overlay.locator('h2').textContent(),
      detail: await overlay.locator('.install-detail').textContent(),
      stage: await overlay.locator('.install-stages > li[aria-current="step"] .stage-name').textContent(),
      buttons: await overlay.locator('.install-actions button').evaluateAll((list) =>
        list.map((b) => (b.disabled ? `${b.textContent} (disabled)` : b.textContent)),
      ),
    }),
  };
}

const cancelDialog = (page) => page.getByRole('dialog', { name: 'Cancel the Moss Harbor download?' });
const isModal = (locator) => locator.evaluate((dialog) => dialog.matches(':modal'));

describe('the install overlay and the cancel dialog', () => {
  const group = useChromium('install-overlay');

  group.test('an install from the store\'s action button goes through its stages to "Play now", which starts the game', async ({ page, open, studio }) => {
    const token = await installFromStore(page, open, studio);
    const { overlay, read } = overlayOf(page);
    await overlay.waitFor();
    assert.equal(await overlay.getAttribute('aria-modal'), 'true');
    assert.equal(await overlay.locator('.install-kicker').textContent(), 'New install · v1.1.0');

    const steps = [
      [report('preparing'), { detail: 'Getting the file list', stage: 'Preparing', buttons: ['Pause', 'Cancel'] }],
      [
        report('downloading', { doneBytes: 400, totalBytes: 1000, speedBps: 100, file: 'data\\levels\\harbor.pak' }),
        { detail: 'Downloading levels/harbor.pak', stage: 'Downloading', buttons: ['Pause', 'Cancel'] },
      ],
      [report('installing', { doneBytes: 1000, totalBytes: 1000 }), { detail: 'Putting the new files in place', stage: 'Installing', buttons: ['Cancel (disabled)'] }],
    ];
    for (const [event, shown] of steps) {
      await emitProgress(page, event);
      await until(async () => (await overlay.locator('.install-stages [aria-current="step"] .stage-name').textContent()) === shown.stage, shown.stage);
      assert.deepEqual(await read(), { heading: 'Installing Moss Harbor', ...shown });
    }

    await emitProgress(page, report('done', { doneBytes: 1000, totalBytes: 1000, outcome: { kind: 'installed', version: '1.1.0', changed: 3, bytes: 1000 } }));
    await until(async () => (await overlay.getAttribute('class')) === 'install-screen phase-done', 'the done phase');
    assert.deepEqual(await read(), {
      heading: 'Moss Harbor is ready',
      detail: 'Moss Harbor is installed. Ready to play.',
      stage: 'Ready',
      buttons: ['Play now', 'Back to launcher'],
    });
    assert.deepEqual(await overlay.locator('.install-stats dd').allTextContents(), ['Complete', '–', 'Done', '']);
    assert.equal(await overlay.locator('.install-pct').textContent(), '100%');

    const before = (await shellCalls(page)).length;
    await overlay.getByRole('button', { name: 'Play now' }).click();
    await until(async () => (await callsNamed(page, 'launch_game')).length === 1, 'launch_game');
    assert.deepEqual((await callsNamed(page, 'launch_game'))[0].args, { gameId: GAME, token });
    await overlay.waitFor({ state: 'detached' });
    assert.deepEqual((await sentSince(page, before)).filter((name) => name !== 'get_installed'), ['launch_game']);
  });

  group.test('a cancel confirmed from the overlay while downloading sends cancel_sync and closes the overlay', async ({ page, open, studio }) => {
    await installFromStore(page, open, studio);
    const { overlay } = overlayOf(page);
    await emitProgress(page, report('downloading', { doneBytes: 250, totalBytes: 1000, speedBps: 50, file: 'a.pak' }));
    await overlay.locator('.install-detail', { hasText: 'Downloading a.pak' }).waitFor();

    await overlay.getByRole('button', { name: 'Cancel', exact: true }).click();
    const dialog = cancelDialog(page);
    await dialog.waitFor();
    assert.equal(await isModal(dialog), true);
    assert.equal(await dialog.locator('p').first().textContent(), '250 B is already downloaded and will be deleted. If you start again later, it downloads from the beginning.');
    const before = (await shellCalls(page)).length;
    await dialog.getByRole('button', { name: 'Cancel download' }).click();
    await until(async () => (await callsNamed(page, 'cancel_sync')).length === 1, 'cancel_sync');
    assert.deepEqual((await callsNamed(page, 'cancel_sync'))[0].args, { gameId: GAME });
    await overlay.waitFor({ state: 'detached' });
    await dialog.waitFor({ state: 'detached' });

    // The sync ends with its cancelled report; nothing more is asked of the native side.
    await emitProgress(page, report('cancelled'));
    await quiet(page);
    assert.deepEqual(await sentSince(page, before), ['cancel_sync']);
  });

  group.test('a first Escape closes only the cancel dialog, a second hides the overlay; a press beside the card keeps the download too', async ({ page, open, studio }) => {
    await installFromStore(page, open, studio);
    const { overlay } = overlayOf(page);
    await emitProgress(page, report('downloading', { doneBytes: 250, totalBytes: 1000, speedBps: 50, file: 'a.pak' }));
    await overlay.locator('.install-detail', { hasText: 'Downloading a.pak' }).waitFor();
    await assertAccessible(page, 'the install overlay');
    const before = (await shellCalls(page)).length;

    const cancel = overlay.getByRole('button', { name: 'Cancel', exact: true });
    const dialog = cancelDialog(page);
    await cancel.click();
    await dialog.waitFor();
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Keep download');
    await assertAccessible(page, 'the cancel dialog');

    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await quiet(page);
    assert.equal(await overlay.count(), 1);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Cancel');

    // A press inside the card keeps the dialog; one on the backdrop beside it keeps the
    // download and lands on nothing below.
    await cancel.click();
    await dialog.waitFor();
    const box = await dialog.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + 4);
    await quiet(page);
    assert.equal(await dialog.count(), 1);
    // Over the overlay's own Cancel button where the sheet leaves it beside the card.
    const under = await cancel.boundingBox();
    const overCancel = { x: under.x + under.width / 2, y: under.y + under.height / 2 };
    const beside = overCancel.x < box.x || overCancel.x > box.x + box.width || overCancel.y < box.y || overCancel.y > box.y + box.height;
    const point = beside ? overCancel : { x: Math.max(1, box.x - 8), y: box.y + box.height / 2 };
    await page.mouse.click(point.x, point.y);
    await dialog.waitFor({ state: 'detached' });
    await quiet(page);
    assert.equal(await dialog.count(), 0);
    assert.equal(await overlay.count(), 1);

    await overlay.getByRole('button', { name: 'Pause' }).focus();
    await page.keyboard.press('Escape');
    await overlay.waitFor({ state: 'detached' });
    // The download went on throughout.
    const syncCalls = (await sentSince(page, before)).filter((name) => name.endsWith('_sync'));
    assert.deepEqual(syncCalls, []);
    assert.equal(await page.locator('.install-screen').count(), 0);
  });
});

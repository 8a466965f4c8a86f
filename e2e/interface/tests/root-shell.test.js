// The built page's root with the fake shell: scripted answers and events stand in for the
// native side, the stand-in studio answers the account calls, and the fake's call log shows
// what the page asked for and when.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { dock, report } from '../lib/dock.js';
import { cspViolations, shellCalls, useChromium } from '../lib/harness.js';
import { holdClockAt, JUNE, outOfSeason, pastSplash, SPLASH_MS } from '../lib/page-clock.js';
import { assertOnlyPageKeys } from '../lib/page-storage.js';
import { quiet } from '../lib/quiet.js';
import { installed, OUTDATED, settingsFor, signedInAnswers, storedStudioSession } from '../lib/signed-in.js';
import { control } from '../lib/studio-calls.js';
import { until } from '../lib/until.js';

const callsNamed = async (page, name) => (await shellCalls(page)).filter((c) => c.name === name);
const emit = (page, event, payload) => page.evaluate(([e, p]) => window.__FAKE_SHELL__.emit(e, p), [event, payload]);
const toast = (page) => page.locator('.toast[role="status"]');

async function assertPagePolicy(page) {
  await assertOnlyPageKeys(page);
  assert.deepEqual(await cspViolations(page), []);
}

describe('the root with the shell', () => {
  const group = useChromium('root-shell');

  group.test('a failed settings load shows its error, and "Try again" asks again until it succeeds', async ({ page, open, studio }) => {
    await outOfSeason(page);
    await open('/', { shell: { answers: { get_settings: { error: 'Could not read settings.json: Permission denied' } } } });
    // Settings that never come keep the splash up for its longest time.
    await pastSplash(page, SPLASH_MS.most);
    const failed = page.locator('.app:not(.gate-app) .settings-failed[role="alert"]');
    await failed.waitFor();
    assert.equal(await failed.locator('p').textContent(), 'Could not read settings.json: Permission denied');
    assert.equal(await page.locator('header.titlebar').count(), 1, 'the window can still be moved and closed');
    assert.equal(await page.locator('.gate').count(), 0);

    // Each attempt shows its own failure.
    await page.evaluate(() => window.__FAKE_SHELL__.answer('get_settings', { error: 'The settings file is not valid JSON' }));
    await failed.getByRole('button', { name: 'Try again' }).click();
    await until(async () => (await failed.locator('p').textContent().catch(() => '')) === 'The settings file is not valid JSON', 'the second failure');

    await page.evaluate((settings) => window.__FAKE_SHELL__.answer('get_settings', { value: settings }), settingsFor(studio));
    await failed.getByRole('button', { name: 'Try again' }).click();
    await page.locator('.app.gate-app > .gate').waitFor();
    assert.equal(await page.locator('.settings-failed').count(), 0);
    assert.equal((await callsNamed(page, 'get_settings')).length, 3);
    await assertPagePolicy(page);
  });

  group.test('two outdated games update one at a time: the second starts only after the first one\'s final report', async ({ page, open, studio }) => {
    await control(studio, '/__control/reset', {});
    const { token } = await storedStudioSession(page, studio);
    await outOfSeason(page);
    await open('/', { shell: { answers: signedInAnswers(studio) } });

    await until(async () => (await callsNamed(page, 'start_sync')).length === 1, 'the first start_sync');
    assert.deepEqual((await callsNamed(page, 'start_sync'))[0].args, { gameId: 'moss-harbor', title: 'Moss Harbor', token, verify: false });
    await until(async () => (await dock(page))?.line === '0% · 1 more queued', 'tidewright waiting');

    // Reports of a sync still running leave the queued game waiting.
    for (const [phase, percent] of [['preparing', 25], ['downloading', 50], ['installing', 75]]) {
      await emit(page, 'sync-progress', report('moss-harbor', phase, { doneBytes: percent * 10 }));
      const shown = { phase, title: 'Downloading Moss Harbor', line: `${percent}% · 1 more queued` };
      await until(async () => JSON.stringify(await dock(page)) === JSON.stringify(shown), `the ${phase} report`);
      await quiet(page);
      assert.equal((await callsNamed(page, 'start_sync')).length, 1, `after ${phase}`);
    }

    await page.evaluate((list) => window.__FAKE_SHELL__.answer('get_installed', { value: list }), installed({ ...OUTDATED, 'moss-harbor': '1.1.0' }));
    await emit(page, 'sync-progress', report('moss-harbor', 'done', {
      doneBytes: 1000, outcome: { kind: 'updated', version: '1.1.0', changed: 3, bytes: 1000 },
    }));
    await until(async () => (await callsNamed(page, 'start_sync')).length === 2, 'the second start_sync');
    assert.deepEqual((await callsNamed(page, 'start_sync'))[1].args, { gameId: 'tidewright', title: 'Tidewright', token, verify: false });
    // Announced once the installed list shows it.
    await until(async () => (await toast(page).textContent()).startsWith('Moss Harbor is updated to 1.1.0 (3 changed files, '), 'the update toast');
    await assertPagePolicy(page);
  });

  // The start's session check may still be on its way when the session ends on the page.
  const SIGNED_OUT = [
    { when: 'after the session check answered', holdCheck: false },
    { when: 'while the session check is on its way', holdCheck: true },
  ];
  for (const { when, holdCheck } of SIGNED_OUT) {
    group.test(`a report with code "signed_out" ${when} ends the session: the sign-in layout, no stored session, nothing more started`, async ({ page, open, studio }) => {
      await control(studio, '/__control/reset', {});
      if (holdCheck) await control(studio, '/__control/fault', { path: '/api/auth/me', kind: 'stall', at: 'headers' });
      await storedStudioSession(page, studio);
      await outOfSeason(page);
      const checked = page.waitForResponse((r) => r.url().endsWith('/api/auth/me'));
      await open('/', { shell: { answers: signedInAnswers(studio) } });
      await until(async () => (await callsNamed(page, 'start_sync')).length === 1, 'the first start_sync');
      if (!holdCheck) assert.equal((await checked).status(), 200);
      // A session check on its way keeps the splash up for its longest time.
      await pastSplash(page, SPLASH_MS.most);
      assert.notEqual(await page.evaluate(() => localStorage.getItem('qvx.session.v2')), null);

      await emit(page, 'sync-progress', report('moss-harbor', 'error', { code: 'signed_out', message: 'Sign in again to download.' }));
      await page.locator('.app.gate-app > .gate').waitFor();
      if (holdCheck) {
        // It answers for the session as it was when asked: signed in.
        await control(studio, '/__control/unstall', {});
        assert.equal((await checked).status(), 200);
      }
      await quiet(page);
      assert.equal(await page.locator('.app.gate-app > .gate').count(), 1);
      assert.equal(await page.locator('main.content').count(), 0);
      assert.equal(await page.locator('.gate .auth-notice').textContent(), 'Your session ended. Sign in again to continue downloading.');
      assert.deepEqual(await page.evaluate(() => [localStorage.getItem('qvx.session.v2'), sessionStorage.getItem('qvx.session.v2')]), [null, null]);
      assert.equal((await callsNamed(page, 'start_sync')).length, 1, 'the queued game waits for a sign-in');
      await assertPagePolicy(page);
    });
  }

  group.test('a newer launcher is announced once; while it downloads, running syncs are paused and no queued game starts', async ({ page, open, studio }) => {
    await control(studio, '/__control/reset', {});
    await storedStudioSession(page, studio);
    await holdClockAt(page, JUNE);
    await open('/', {
      shell: {
        answers: signedInAnswers(studio, {
          'updater:check': { value: { version: '0.7.0', body: 'Faster starts.' } },
          'updater:download_and_install': { hang: true },
        }),
      },
    });
    await until(async () => (await callsNamed(page, 'start_sync')).length === 1, 'the first start_sync');
    await emit(page, 'sync-progress', report('moss-harbor', 'downloading', { doneBytes: 200, speedBps: 100 }));
    await until(async () => (await dock(page))?.line === '20% · 100 B/s · 1 more queued', 'the download report');

    // The first automatic check comes 8 s after start. The clock jumps up to just before it,
    // firing what is due once, where running it would draw every frame of the splash; a check
    // due sooner would still come in the jump.
    const checks = async () => (await callsNamed(page, 'updater:check')).length;
    await page.clock.fastForward(7_999);
    assert.equal(await checks(), 0);
    await page.clock.runFor(1);
    await until(async () => (await checks()) === 1, 'the first check');
    const announcement = 'Quillmarsh Launcher 0.7.0 is available. Click “Update ready” at the top to install it.';
    await until(async () => (await toast(page).textContent()) === announcement, 'the announcement');
    // The splash ends on its own timers within these seconds.
    await page.clock.runFor(3_000);
    await page.locator('.splash').waitFor({ state: 'detached' });

    // The next check, half an hour after start, finds the same version and says nothing;
    // the clock stops right at it, so an announcement would still be on show. Running the
    // clock through the half hour would fire every timer of it one by one.
    await page.clock.fastForward(30 * 60_000 - 11_000 - 1);
    await quiet(page);
    assert.equal(await checks(), 1, 'no check within the half hour');
    await page.clock.runFor(1);
    await until(async () => (await checks()) === 2, 'the second check');
    await quiet(page);
    assert.equal(await toast(page).textContent(), '');
    const update = page.locator('header.titlebar button.title-update');
    assert.equal(await update.locator('.title-update-version').textContent(), '0.7.0');

    await update.getByText('Update ready').click();
    await until(async () => (await callsNamed(page, 'updater:download_and_install')).length === 1, 'the launcher download');
    let calls = await shellCalls(page);
    const download = calls.findIndex((c) => c.name === 'updater:download_and_install');
    assert.deepEqual(calls[download].args, { version: '0.7.0', channel: 'launcher-update-1' });
    const pauses = calls.flatMap((c, i) => (c.name === 'pause_sync' ? [[i, c.args]] : []));
    assert.deepEqual(pauses.map(([, args]) => args), [{ gameId: 'moss-harbor' }], 'only the running sync is paused');
    assert.ok(pauses[0][0] < download, 'paused before the download begins');
    assert.equal(await page.locator('header.titlebar .title-update.busy[role="status"]').textContent(), 'Updating 0%');

    // The paused sync frees the runner, yet the queued game waits for the restart.
    await emit(page, 'sync-progress', report('moss-harbor', 'paused', { doneBytes: 200 }));
    await until(async () => (await dock(page))?.phase === 'paused', 'the paused report');
    await page.clock.runFor(5_000);
    await quiet(page);
    calls = await shellCalls(page);
    assert.equal(calls.filter((c) => c.name === 'start_sync').length, 1);
    assert.deepEqual(await dock(page), { phase: 'paused', title: 'Paused: Moss Harbor', line: '20% · 1 more queued' });
    await assertPagePolicy(page);
  });
});

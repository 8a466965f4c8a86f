// The bridge in Chromium under the page's policy: with the fake shell every operation is
// one call of the documented shape; without it the preview answers; drag regions send the
// window operations for real pointer presses.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { cspViolations, shellCalls, useChromium } from '../lib/harness.js';

const PAGE = '/test/bridge.html';

const settings = { serverUrl: 'https://api.test', installDir: '/home/you/Games', autoUpdate: true };
const progress = { gameId: 'moss-harbor', phase: 'downloading', doneBytes: 5, totalBytes: 10, speedBps: 2, file: 'a.pak', message: null };

// Calls one backend operation in the page and gives back how it settled.
function call(page, op, args = []) {
  return page.evaluate(
    ([op, args]) =>
      Promise.resolve(window.bridgeUnderTest.backend[op](...args)).then(
        (value) => ({ value: value ?? null }),
        (error) => ({ error }),
      ),
    [op, args],
  );
}

describe('the bridge with the shell', () => {
  const group = useChromium('bridge-shell');

  group.test('sends every operation as its command with its arguments', async ({ page, open }) => {
    await open(PAGE, {
      shell: {
        answers: {
          get_settings: { value: settings },
          save_settings: { value: settings },
          fetch_games: { value: [] },
          fetch_site_catalog: { value: 'window.games = [];' },
          get_installed: { value: [] },
          fetch_releases: { error: 'Invalid game id' },
          update_size: { value: { downloadBytes: 7 } },
          start_sync: { value: null },
          pause_sync: { value: null },
          cancel_sync: { value: null },
          uninstall_game: { value: null },
          launch_game: { error: 'This game is not installed' },
          open_url: { value: null },
          'dialog:open': { value: '/home/you/Games' },
        },
      },
    });
    assert.equal(await page.evaluate(() => window.bridgeUnderTest.inShell), true);

    const rows = [
      { op: 'getSettings', args: [], sent: ['get_settings', {}], settled: { value: settings } },
      { op: 'saveSettings', args: [settings], sent: ['save_settings', { settings }], settled: { value: settings } },
      { op: 'fetchGames', args: [], sent: ['fetch_games', {}], settled: { value: [] } },
      { op: 'fetchSiteCatalog', args: ['https://site.test'], sent: ['fetch_site_catalog', { siteUrl: 'https://site.test' }], settled: { value: 'window.games = [];' } },
      { op: 'getInstalled', args: [], sent: ['get_installed', {}], settled: { value: [] } },
      { op: 'fetchReleases', args: ['Bad Id'], sent: ['fetch_releases', { gameId: 'Bad Id' }], settled: { error: 'Invalid game id' } },
      { op: 'updateSize', args: ['moss-harbor', null], sent: ['update_size', { gameId: 'moss-harbor', token: null }], settled: { value: { downloadBytes: 7 } } },
      { op: 'startSync', args: ['moss-harbor', 'Moss Harbor', { token: 'tok' }], sent: ['start_sync', { gameId: 'moss-harbor', title: 'Moss Harbor', token: 'tok', verify: false }], settled: { value: null } },
      { op: 'pauseSync', args: ['moss-harbor'], sent: ['pause_sync', { gameId: 'moss-harbor' }], settled: { value: null } },
      { op: 'cancelSync', args: ['moss-harbor'], sent: ['cancel_sync', { gameId: 'moss-harbor' }], settled: { value: null } },
      { op: 'uninstall', args: ['moss-harbor'], sent: ['uninstall_game', { gameId: 'moss-harbor' }], settled: { value: null } },
      { op: 'launch', args: ['moss-harbor', 'tok'], sent: ['launch_game', { gameId: 'moss-harbor', token: 'tok' }], settled: { error: 'This game is not installed' } },
      { op: 'openUrl', args: ['https://site.test/account.html'], sent: ['open_url', { url: 'https://site.test/account.html' }], settled: { value: null } },
      { op: 'pickFolder', args: [], sent: ['dialog:open', { directory: true, multiple: false, title: 'Choose where Quillmarsh installs games' }], settled: { value: '/home/you/Games' } },
      { op: 'minimize', args: [], sent: ['window:minimize', {}], settled: { value: null } },
      { op: 'toggleMaximize', args: [], sent: ['window:toggle_maximize', {}], settled: { value: null } },
      { op: 'close', args: [], sent: ['window:close', {}], settled: { value: null } },
    ];
    for (const { op, args, sent, settled } of rows) {
      const before = (await shellCalls(page)).length;
      assert.deepEqual(await call(page, op, args), settled, op);
      const [name, sentArgs] = sent;
      assert.deepEqual((await shellCalls(page)).slice(before), [{ name, args: sentArgs }], op);
    }
    assert.deepEqual(await cspViolations(page), []);
  });

  group.test('hands each sync-progress event to the listener until it unsubscribes', async ({ page, open }) => {
    await open(PAGE, { shell: {} });
    await page.evaluate(async () => {
      window.heard = [];
      window.stopHearing = await window.bridgeUnderTest.backend.onProgress((p) => window.heard.push(p));
    });
    assert.equal(await page.evaluate(() => window.__FAKE_SHELL__.listenerCount('sync-progress')), 1);
    await page.evaluate((p) => window.__FAKE_SHELL__.emit('sync-progress', p), progress);
    await page.evaluate(() => window.stopHearing());
    await page.evaluate((p) => window.__FAKE_SHELL__.emit('sync-progress', { ...p, doneBytes: 10 }), progress);

    assert.deepEqual(await page.evaluate(() => window.heard), [progress]);
    assert.deepEqual(await shellCalls(page), [
      { name: 'event:listen', args: { event: 'sync-progress' } },
      { name: 'event:unlisten', args: { event: 'sync-progress', id: 1 } },
    ]);
  });

  group.test('a cancelled folder dialog gives null', async ({ page, open }) => {
    await open(PAGE, { shell: {} });
    assert.deepEqual(await call(page, 'pickFolder'), { value: null });
  });

  group.test('a press on a marked element drags, a press on a button inside it does not', async ({ page, open }) => {
    await open(PAGE, { shell: {} });
    const names = async () => (await shellCalls(page)).map((c) => c.name);

    await page.locator('#titlebar').click({ position: { x: 400, y: 10 } });
    assert.deepEqual(await names(), ['window:start_dragging']);

    await page.locator('#wordmark').click();
    await page.locator('#minimise').click();
    await page.locator('#section').click();
    await page.locator('#content').click();
    await page.locator('#titlebar').click({ button: 'right', position: { x: 400, y: 10 } });
    assert.deepEqual(await names(), ['window:start_dragging', 'window:start_dragging']);
  });

  group.test('a double click on a marked element toggles maximise', async ({ page, open }) => {
    await open(PAGE, { shell: {} });
    await page.locator('#titlebar').dblclick({ position: { x: 400, y: 10 } });
    // The first press of the pair starts a drag as any press does.
    assert.deepEqual(await shellCalls(page), [
      { name: 'window:start_dragging', args: {} },
      { name: 'window:internal_toggle_maximize', args: {} },
    ]);
  });
});

describe('the bridge in an ordinary browser', () => {
  const group = useChromium('bridge-preview');

  group.test('answers from the preview', async ({ page, open }) => {
    await open(PAGE);
    assert.equal(await page.evaluate(() => window.bridgeUnderTest.inShell), false);
    const installed = await call(page, 'getInstalled');
    assert.deepEqual(installed.value.map((g) => [g.gameId, g.version, g.installPath]), [
      ['paper-comets', '3.0.1', '/home/you/QVX Games/paper-comets'],
      ['driftlight', '1.0.1', '/home/you/QVX Games/driftlight'],
    ]);
    assert.equal((await call(page, 'fetchGames')).value.length, 5);
    assert.deepEqual(await call(page, 'launch', ['driftlight', null]), {
      error: 'Games can only be started from the QVX app, not from the browser preview.',
    });
    assert.deepEqual(await call(page, 'openUrl', ['javascript:alert(1)']), { error: 'Only web addresses can be opened' });
    assert.deepEqual(await call(page, 'pickFolder'), { value: null });
    assert.deepEqual(await cspViolations(page), []);
  });

  group.test('opens a web address in a new page without an opener', async ({ page, context, open }) => {
    await open(PAGE);
    const opened = context.waitForEvent('page');
    assert.deepEqual(await call(page, 'openUrl', ['HTTP://LOCALHOST:8080/hello']), { value: null });
    const popup = await opened;
    await popup.waitForLoadState();
    assert.equal(popup.url(), 'http://localhost:8080/hello');
    assert.equal(await popup.evaluate(() => window.opener), null);
    assert.equal(await popup.locator('body').textContent(), 'hello\n');
  });
});

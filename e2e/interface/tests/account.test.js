// The account client in Chromium against the stand-in studio's plain-http listener, with
// the fake shell's get_settings naming it: real requests across origins, real storage.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { fakeShell } from '../lib/fake-shell.js';
import { cspViolations, useChromium } from '../lib/harness.js';
import { control, PLAYER } from '../lib/studio-calls.js';

const PAGE = '/test/account.html';

// The settings answer names the studio with a trailing slash, which the client trims.
function shellFor(studio) {
  return { answers: { get_settings: { value: { serverUrl: `${studio.httpOrigin}/`, installDir: '/home/you/Games', autoUpdate: true } } } };
}

// Calls one account function in the page with the server address first; gives how it settled.
function call(page, name, ...args) {
  return page.evaluate(
    async ([name, args]) => {
      const { account, serverUrl } = window.accountUnderTest;
      try {
        return { value: (await account[name](await serverUrl(), ...args)) ?? null };
      } catch (e) {
        return { error: { name: e.name, message: e.message, code: e.code, field: e.field ?? null, status: e.status } };
      }
    },
    [name, args],
  );
}

const stored = (page) => page.evaluate(() => window.accountUnderTest.account.loadSession());

describe('the account client against the stand-in studio', () => {
  const group = useChromium('account');

  group.test('signs in, refreshes and signs out, with no cookie anywhere', async ({ page, context, open, studio }) => {
    await control(studio, '/__control/reset', {});
    await open(PAGE, { shell: shellFor(studio) });

    const signedIn = await call(page, 'signIn', ` ${PLAYER.login} `, PLAYER.password, false);
    assert.equal(signedIn.value.username, 'player');
    const session = await stored(page);
    assert.equal(session.persist, false);
    assert.equal(await page.evaluate(() => localStorage.length), 0);

    assert.equal((await call(page, 'refreshSession')).value.id, 'u-1001');
    assert.deepEqual(await call(page, 'fetchOwnedGames'), { value: { admin: false, owned: ['moss-harbor', 'tidewright'] } });

    assert.deepEqual(await call(page, 'signOut'), { value: null });
    assert.equal(await stored(page), null);
    const { entries } = await control(studio, '/__control/log');
    assert.deepEqual(entries.map((e) => [e.method, e.path]), [
      ['POST', '/api/auth/login'], ['GET', '/api/auth/me'], ['GET', '/api/me/games'], ['POST', '/api/auth/logout'],
    ]);
    for (const e of entries) {
      assert.equal(e.headers['x-qvx-csrf'], '1');
      assert.equal(e.headers['x-qvx-client'], 'launcher');
      assert.equal(e.headers.cookie, undefined);
    }
    const me = await fetch(`${studio.httpOrigin}/api/auth/me`, {
      headers: { authorization: `Bearer ${session.token}`, 'x-qvx-csrf': '1', 'x-qvx-client': 'launcher' },
    });
    assert.equal(me.status, 401, 'the server ended the session');

    assert.deepEqual(await context.cookies(), []);
    assert.deepEqual(await cspViolations(page), []);
  });

  group.test('registers into local storage and sends a reset request', async ({ page, open, studio }) => {
    await control(studio, '/__control/reset', {});
    await open(PAGE, { shell: shellFor(studio) });
    const made = await call(page, 'register', { username: 'newcomer', email: 'new@x.test', password: 'long-enough' });
    assert.equal(made.value.username, 'newcomer');
    assert.equal((await stored(page)).persist, true);

    const taken = await call(page, 'register', { username: 'player', email: 'p2@x.test', password: 'long-enough' });
    assert.deepEqual([taken.error.name, taken.error.status, taken.error.code, taken.error.field], ['ApiError', 409, 'username_taken', 'username']);

    assert.deepEqual(await call(page, 'requestPasswordReset', ' new@x.test '), { value: null });
    const { resetRequests } = await control(studio, '/__control/accounts');
    assert.deepEqual(resetRequests.map((r) => r.email), ['new@x.test']);
  });

  group.test('device sign-in ends as the control call decides', async ({ page, open, studio }) => {
    await control(studio, '/__control/reset', {});
    await control(studio, '/__control/device/timing', { interval: 1 });
    await open(PAGE, { shell: shellFor(studio) });

    // Starts a device sign-in in the page, decides it from outside, and gives the outcome.
    const signInDecided = async (decision) => {
      const started = await page.evaluate(async () => {
        const { account, serverUrl } = window.accountUnderTest;
        window.device = await account.startDeviceSignIn(await serverUrl(), 'google');
        window.outcome = window.device.result.then(
          (user) => ({ user: user.username }),
          (e) => ({ code: e.code, message: e.message }),
        );
        return { userCode: window.device.userCode, url: window.device.url };
      });
      assert.equal(started.url, `${studio.httpOrigin}/device?code=${started.userCode}`);
      await control(studio, '/__control/device/decide', { userCode: started.userCode, decision });
      return page.evaluate(() => window.outcome);
    };

    assert.deepEqual(await signInDecided('deny'), { code: 'denied', message: 'Sign-in was cancelled in the browser.' });
    assert.equal(await stored(page), null);
    assert.deepEqual(await signInDecided('approve'), { user: 'wanderer' });
    assert.equal((await stored(page)).persist, true);
  });

  group.test('a session in session storage survives a reload, not a new browser context', async ({ page, open, studio, server }) => {
    await control(studio, '/__control/reset', {});
    await open(PAGE, { shell: shellFor(studio) });
    await call(page, 'signIn', PLAYER.login, PLAYER.password, false);
    await page.reload();
    assert.equal((await stored(page))?.user.username, 'player');
    assert.equal((await call(page, 'refreshSession')).value.username, 'player');

    const other = await page.context().browser().newContext();
    try {
      const fresh = await other.newPage();
      await fresh.goto(server.origin + PAGE);
      assert.equal(await stored(fresh), null);
    } finally {
      await other.close();
    }
  });

  group.test('a scripted 503 arrives as a 503, with or without a server error', async ({ page, open, studio }) => {
    await control(studio, '/__control/reset', {});
    await control(studio, '/__control/fault', { path: '/api/auth/providers', kind: 'status', status: 503 });
    await control(studio, '/__control/fault', {
      path: '/api/auth/login', kind: 'status', status: 503,
      headers: { 'content-type': 'application/json' }, body: '{"error":{"code":"maintenance","message":"Back soon."}}',
    });
    await open(PAGE, { shell: shellFor(studio) });
    assert.deepEqual((await call(page, 'fetchProviders')).error,
      { name: 'ApiError', message: 'The server answered with 503.', code: 'http_503', field: null, status: 503 });
    assert.deepEqual((await call(page, 'signIn', PLAYER.login, PLAYER.password, true)).error,
      { name: 'ApiError', message: 'Back soon.', code: 'maintenance', field: null, status: 503 });
    const providers = await call(page, 'fetchProviders');
    assert.deepEqual(providers.value.providers.map((p) => p.id), ['google', 'test']);
    assert.equal(providers.value.siteUrl, studio.httpOrigin);
  });

  group.test("CORS lets the page's origin through and stops another", async ({ page, studio, server }) => {
    await control(studio, '/__control/reset', {});
    await page.addInitScript(fakeShell, { granted: group.state.granted, ...shellFor(studio) });
    // The same page from another origin: localhost instead of 127.0.0.1.
    const foreign = server.origin.replace('127.0.0.1', 'localhost');
    await page.goto(foreign + PAGE);
    const refused = await call(page, 'fetchProviders');
    assert.deepEqual([refused.error.code, refused.error.status], ['network', 0]);

    await page.goto(server.origin + PAGE);
    assert.equal((await call(page, 'fetchProviders')).value.providers.length, 2);
  });

  group.test('the built page removes the legacy keys at load', async ({ page, open, studio }) => {
    await open('/', { shell: shellFor(studio) });
    await page.evaluate(() => {
      for (const storage of [localStorage, sessionStorage]) {
        storage.setItem('qvx.accounts.v1', '[]');
        storage.setItem('qvx.session.v1', '{}');
        storage.setItem('qm-lang', 'en');
      }
    });
    await page.reload();
    const left = await page.evaluate(() => [Object.keys(localStorage), Object.keys(sessionStorage)]);
    assert.deepEqual(left, [['qm-lang'], ['qm-lang']]);
  });
});

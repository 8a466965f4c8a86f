// The stand-in's account service as the launcher's page meets it: sessions, registration,
// password resets, providers, owned games, device sign-in, the launcher headers and CORS.
// Run with: node --test tools/studio/test/
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, beforeEach, describe, test } from 'node:test';
import { startStudioProcess } from '../child.mjs';
import { startStudio } from '../lib/studio.mjs';
import { demoPasswords } from '../routes/demo-accounts.mjs';

const PAGE = 'http://127.0.0.1:5173';
const launcherHeaders = { 'content-type': 'application/json', 'x-qvx-csrf': '1', 'x-qvx-client': 'launcher' };

// Limits catch a stuck suite, not a slow one: a busy machine has taken 30 s for one test here.
describe('account service', { timeout: 180_000 }, () => {
  let studio;
  let state;
  const url = (p) => `http://localhost:${studio.announcement.httpPort}${p}`;
  // One call as the page makes it; `headers` replaces the launcher's own.
  const call = async (method, p, { body, token, headers = launcherHeaders, origin = PAGE } = {}) => {
    const res = await fetch(url(p), {
      method,
      headers: { ...headers, ...(token ? { authorization: `Bearer ${token}` } : {}), ...(origin ? { origin } : {}) },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await res.text();
    let json = null;
    try { json = JSON.parse(text); } catch { /* not JSON */ }
    return { status: res.status, headers: res.headers, text, json };
  };
  const control = (method, p, body) => call(method, p, { body, headers: { 'content-type': 'application/json' }, origin: null });
  const signIn = async (login = 'player', password = demoPasswords.player) => {
    const res = await call('POST', '/api/auth/login', { body: { login, password, remember: true } });
    assert.equal(res.status, 200, res.text);
    return res.json;
  };
  const log = async () => (await control('GET', '/__control/log')).json.entries;

  before(async () => {
    state = await fs.mkdtemp(path.join(os.tmpdir(), 'qm-studio-accounts-'));
    studio = await startStudio({ port: 0, httpPort: 0, proxyPort: null, state, verbose: false, corsOrigins: [PAGE] });
  });
  after(async () => {
    await studio.stop();
    await fs.rm(state, { recursive: true, force: true });
  });
  beforeEach(async () => {
    await control('POST', '/__control/reset', {});
  });

  test('signs in by username or email, issues a fresh random token each time, and ends it on logout', async () => {
    const first = await signIn('player');
    const second = await signIn('PLAYER@quillmarsh.test');
    assert.notEqual(first.token, second.token);
    assert.match(first.token, /^[A-Za-z0-9_-]{43}$/);
    assert.deepEqual(Object.keys(first.user).sort(),
      ['avatarUrl', 'createdAt', 'displayName', 'email', 'emailVerified', 'hasPassword', 'id', 'identities', 'username']);
    assert.equal((await call('GET', '/api/auth/me', { token: first.token })).json.user.id, 'u-1001');
    assert.equal((await call('POST', '/api/auth/logout', { token: first.token })).status, 200);
    assert.equal((await call('GET', '/api/auth/me', { token: first.token })).status, 401);
    assert.equal((await call('GET', '/api/auth/me', { token: second.token })).status, 200, 'other sessions live on');
  });

  test('refuses wrong sign-ins with a field the gate can mark', async () => {
    const cases = [
      { why: 'a wrong password', body: { login: 'player', password: 'nope-nope' }, status: 401, field: 'password' },
      { why: 'an unknown account', body: { login: 'nobody', password: 'whatever1' }, status: 401, field: 'password' },
      { why: 'the browser-only account has no password', body: { login: 'wanderer', password: 'anything1' }, status: 401, field: 'password' },
      { why: 'no login', body: { login: ' ', password: 'x' }, status: 400, field: 'login' },
      { why: 'no password', body: { login: 'player', password: '' }, status: 400, field: 'password' },
    ];
    for (const c of cases) {
      const res = await call('POST', '/api/auth/login', { body: c.body });
      assert.equal(res.status, c.status, c.why);
      assert.equal(res.json.error.field, c.field, c.why);
      assert.equal(typeof res.json.error.message, 'string', c.why);
    }
    assert.equal((await call('POST', '/api/auth/login', { body: [] })).status, 400, 'a body that is no object');
  });

  test('registers an account that can sign in, and refuses taken or malformed ones', async () => {
    const made = await call('POST', '/api/auth/register', { body: { username: 'newcomer', email: 'new@x.test', password: 'long-enough', displayName: 'New' } });
    assert.equal(made.status, 201);
    assert.equal(made.json.user.displayName, 'New');
    assert.equal(made.json.user.hasPassword, true);
    assert.equal((await call('GET', '/api/auth/me', { token: made.json.token })).json.user.username, 'newcomer');
    await signIn('newcomer', 'long-enough');

    const cases = [
      { why: 'a taken username, in another case', body: { username: 'Player', email: 'a@x.test', password: 'long-enough' }, status: 409, field: 'username' },
      { why: 'a taken email', body: { username: 'other', email: 'player@quillmarsh.test', password: 'long-enough' }, status: 409, field: 'email' },
      { why: 'a username of 25 characters', body: { username: 'a'.repeat(25), email: 'a@x.test', password: 'long-enough' }, status: 400, field: 'username' },
      { why: 'a malformed email', body: { username: 'other', email: 'nobody', password: 'long-enough' }, status: 400, field: 'email' },
      { why: 'a short password', body: { username: 'other', email: 'a@x.test', password: 'short' }, status: 400, field: 'password' },
    ];
    for (const c of cases) {
      const res = await call('POST', '/api/auth/register', { body: c.body });
      assert.deepEqual([res.status, res.json.error.field], [c.status, c.field], c.why);
    }
    await control('POST', '/__control/reset', {});
    assert.equal((await call('POST', '/api/auth/login', { body: { login: 'newcomer', password: 'long-enough' } })).status, 401, 'reset forgets it');
  });

  test('keeps password-reset requests, accepting unknown emails alike', async () => {
    assert.equal((await call('POST', '/api/auth/password/forgot', { body: { email: 'player@quillmarsh.test' } })).status, 202);
    assert.equal((await call('POST', '/api/auth/password/forgot', { body: { email: 'stranger@x.test' } })).status, 202);
    assert.equal((await call('POST', '/api/auth/password/forgot', { body: { email: '' } })).json.error.field, 'email');
    const { resetRequests } = (await control('GET', '/__control/accounts')).json;
    assert.deepEqual(resetRequests.map((r) => r.email), ['player@quillmarsh.test', 'stranger@x.test']);
  });

  test('never keeps a password in its log or its account listing', async () => {
    await signIn();
    await call('POST', '/api/auth/register', { body: { username: 'newcomer', email: 'new@x.test', password: 'secret-words' } });
    const entries = JSON.stringify(await log());
    const listing = JSON.stringify((await control('GET', '/__control/accounts')).json);
    for (const secret of [demoPasswords.player, 'secret-words']) {
      assert.ok(!entries.includes(secret), 'log');
      assert.ok(!listing.includes(secret), 'listing');
    }
    assert.match(entries, /\[redacted\]/);
  });

  test('lists a browser provider and a simulated one, and the website on its own listener', async () => {
    const res = await call('GET', '/api/auth/providers');
    assert.deepEqual(res.json.providers.map((p) => [p.id, p.simulated]), [['google', false], ['test', true]]);
    assert.equal(res.json.siteUrl, `http://localhost:${studio.announcement.httpPort}`);
  });

  test('owned games agree with the manifests: a game the list leaves out answers 403 not_owned', async () => {
    const { token } = await signIn();
    const owned = (await call('GET', '/api/me/games', { token })).json;
    assert.deepEqual(owned, { admin: false, owned: ['moss-harbor', 'tidewright'] });
    const games = (await call('GET', '/api/games')).json.map((g) => g.id);
    for (const id of games) {
      const manifest = await call('GET', `/api/games/${id}/manifest`, { token });
      assert.equal(manifest.status, owned.owned.includes(id) ? 200 : 403, id);
    }
    const admin = await signIn('admin', demoPasswords.admin);
    assert.equal((await call('GET', '/api/me/games', { token: admin.token })).json.admin, true);
    assert.equal((await call('GET', '/api/me/games', { token: 'made-up' })).status, 401);
  });

  test('catalogue and file routes still take any bearer token', async () => {
    const manifest = await call('GET', '/api/games/moss-harbor/manifest', { token: 'any-token', headers: {} });
    assert.equal(manifest.status, 200);
    const file = await call('GET', `/files/moss-harbor/${manifest.json.version}/readme.txt`, { token: 'any-token', headers: {} });
    assert.equal(file.status, 200);
  });

  test('refuses account calls without the launcher headers', async () => {
    const cases = [
      { why: 'neither header', headers: { 'content-type': 'application/json' } },
      { why: 'no client header', headers: { 'content-type': 'application/json', 'x-qvx-csrf': '1' } },
      { why: 'a wrong CSRF value', headers: { ...launcherHeaders, 'x-qvx-csrf': 'yes' } },
      { why: 'another client', headers: { ...launcherHeaders, 'x-qvx-client': 'browser' } },
    ];
    const calls = [
      ['POST', '/api/auth/login', { login: 'player', password: demoPasswords.player }],
      ['GET', '/api/auth/providers'],
      ['POST', '/api/auth/device/start', {}],
      ['GET', '/api/me/games'],
    ];
    for (const c of cases) {
      for (const [method, p, body] of calls) {
        const res = await call(method, p, { body, headers: c.headers });
        assert.deepEqual([res.status, res.json?.error?.code], [403, 'csrf'], `${c.why}: ${p}`);
      }
    }
  });

  describe('device sign-in', () => {
    const start = async (provider = 'google') => (await call('POST', '/api/auth/device/start', { body: { provider } })).json;
    const poll = async (deviceCode) => call('POST', '/api/auth/device/poll', { body: { deviceCode } });

    test('waits until the control call approves, then signs in the browser account once', async () => {
      const started = await start();
      assert.match(started.userCode, /^[B-Z]{4}-[B-Z]{4}$/);
      assert.equal(started.verificationUrlComplete, url(`/device?code=${started.userCode}`));
      assert.deepEqual([started.interval, started.expiresIn], [5, 600]);
      assert.deepEqual((await poll(started.deviceCode)).json, { status: 'pending' });
      const decided = await control('POST', '/__control/device/decide', { decision: 'approve' });
      assert.deepEqual(decided.json, { userCode: started.userCode, decision: 'approved' });
      const approved = (await poll(started.deviceCode)).json;
      assert.equal(approved.status, 'approved');
      assert.equal(approved.user.username, 'wanderer');
      assert.equal(approved.user.hasPassword, false);
      assert.equal((await call('GET', '/api/auth/me', { token: approved.token })).status, 200);
      assert.equal((await poll(started.deviceCode)).json.error.code, 'invalid_device_code', 'a code signs in once');
    });

    test('a denied code answers denied; a control call may name the code and the account', async () => {
      const first = await start();
      const second = await start('');
      await control('POST', '/__control/device/decide', { userCode: first.userCode, decision: 'deny' });
      await control('POST', '/__control/device/decide', { userCode: second.userCode, decision: 'approve', account: 'admin' });
      assert.deepEqual((await poll(first.deviceCode)).json, { status: 'denied' });
      assert.equal((await poll(second.deviceCode)).json.user.username, 'admin');
    });

    test('a code past its time answers expired and cannot be approved', async () => {
      await control('POST', '/__control/device/timing', { expiresIn: 0, interval: 1 });
      const started = await start();
      assert.equal(started.interval, 1);
      assert.deepEqual((await poll(started.deviceCode)).json, { status: 'expired' });
      assert.equal((await control('POST', '/__control/device/decide', { decision: 'approve' })).status, 404);
    });

    test('refuses an unknown provider or code', async () => {
      assert.equal((await call('POST', '/api/auth/device/start', { body: { provider: 'myspace' } })).json.error.code, 'unknown_provider');
      assert.equal((await poll('made-up')).status, 400);
      assert.equal((await poll('')).status, 400);
    });

    test('the approve page approves with its one button', async () => {
      const started = await start();
      const pageRes = await fetch(started.verificationUrlComplete);
      const html = await pageRes.text();
      assert.match(pageRes.headers.get('content-type'), /text\/html/);
      assert.equal((html.match(/<button/g) ?? []).length, 1);
      assert.ok(html.includes(started.userCode));
      const form = html.match(/<form method="post" action="([^"]+)">/)[1];
      const submitted = await fetch(url(form), { method: 'POST', headers: { 'content-type': 'application/x-www-form-urlencoded' }, body: `code=${started.userCode}` });
      assert.match(await submitted.text(), /Approved/);
      assert.equal((await poll(started.deviceCode)).json.status, 'approved');
      assert.match(await (await fetch(started.verificationUrlComplete)).text(), /not found/, 'a used code is no longer offered');
    });
  });

  describe('CORS', () => {
    test('answers preflights for the page\'s origin before routes and faults, unlogged', async () => {
      await control('POST', '/__control/fault', { path: '/api/*', kind: 'status', status: 503, times: 5 });
      const res = await fetch(url('/api/auth/login'), {
        method: 'OPTIONS',
        headers: { origin: PAGE, 'access-control-request-method': 'POST', 'access-control-request-headers': 'content-type,x-qvx-csrf,x-qvx-client,authorization' },
      });
      assert.equal(res.status, 204);
      assert.equal(res.headers.get('access-control-allow-origin'), PAGE);
      assert.equal(res.headers.get('access-control-allow-methods'), 'GET, POST');
      assert.equal(res.headers.get('access-control-allow-headers'), 'Content-Type, X-QVX-CSRF, X-QVX-Client, Authorization');
      assert.equal(res.headers.get('access-control-allow-credentials'), null);
      assert.deepEqual(await log(), []);
      assert.equal((await control('GET', '/__control/faults')).json.faults[0].times, 5, 'the fault is left for real requests');
    });

    test('the real page\'s origin is allowed without configuration; others get no CORS headers', async () => {
      const cases = [
        { why: 'the launcher page', origin: 'quillmarsh://localhost', allowed: true },
        { why: 'the configured test page', origin: PAGE, allowed: true },
        { why: 'another port', origin: 'http://127.0.0.1:5174', allowed: false },
        { why: 'a look-alike of the launcher page', origin: 'quillmarsh://localhost.evil', allowed: false },
      ];
      for (const c of cases) {
        const pre = await fetch(url('/api/auth/me'), { method: 'OPTIONS', headers: { origin: c.origin, 'access-control-request-method': 'GET' } });
        assert.equal(pre.status, c.allowed ? 204 : 403, c.why);
        const res = await call('GET', '/api/auth/providers', { origin: c.origin });
        assert.equal(res.headers.get('access-control-allow-origin'), c.allowed ? c.origin : null, c.why);
      }
    });

    test('every answer to an allowed origin carries the headers: scripted faults, 404 and 405 included, and no cookie', async () => {
      await control('POST', '/__control/fault', { path: '/api/auth/providers', kind: 'status', status: 503, body: '{"error":{"code":"busy","message":"Busy."}}' });
      await control('POST', '/__control/fault', { path: '/api/auth/me', kind: 'delay', ms: 10 });
      const answers = [
        ['scripted 503', await call('GET', '/api/auth/providers'), 503],
        ['delayed', await call('GET', '/api/auth/me'), 401],
        ['404', await call('GET', '/api/nothing'), 404],
        ['405', await call('GET', '/api/auth/login'), 405],
        ['sign-in', await call('POST', '/api/auth/login', { body: { login: 'player', password: demoPasswords.player } }), 200],
      ];
      for (const [why, res, status] of answers) {
        assert.equal(res.status, status, why);
        assert.equal(res.headers.get('access-control-allow-origin'), PAGE, why);
        assert.equal(res.headers.get('access-control-allow-credentials'), null, why);
        assert.equal(res.headers.get('set-cookie'), null, why);
      }
    });
  });
});

// Each start is a process of its own: the account store is one per process.
describe('sessions across starts', { timeout: 180_000 }, () => {
  let state;
  before(async () => {
    state = await fs.mkdtemp(path.join(os.tmpdir(), 'qm-studio-sessions-'));
  });
  after(async () => {
    await fs.rm(state, { recursive: true, force: true });
  });

  const withStudio = async (args, body) => {
    const studio = await startStudioProcess(['--port', '0', '--http-port', '0', '--state', state, ...args]);
    try {
      return await body((method, p, token) => fetch(`${studio.httpOrigin}${p}`, {
        method,
        headers: { ...launcherHeaders, ...(token ? { authorization: `Bearer ${token}` } : {}) },
        body: method === 'POST' ? JSON.stringify(p.endsWith('/login')
          ? { login: 'player', password: demoPasswords.player, remember: true } : {}) : undefined,
      }));
    } finally {
      await studio.stop();
    }
  };
  const signIn = async (call) => {
    const res = await call('POST', '/api/auth/login');
    assert.equal(res.status, 200);
    return (await res.json()).token;
  };

  test('with --keep-sessions a session outlives the process, until it signs out, and the file holds no token', async () => {
    const [kept, ended] = await withStudio(['--keep-sessions'], async (call) => [await signIn(call), await signIn(call)]);
    const file = await fs.readFile(path.join(state, 'sessions.json'), 'utf8');
    assert.ok(!file.includes(kept) && !file.includes(ended), 'tokens are kept as digests only');
    assert.equal((await fs.stat(path.join(state, 'sessions.json'))).mode & 0o077, 0);

    await withStudio(['--keep-sessions'], async (call) => {
      assert.equal((await call('GET', '/api/auth/me', kept)).status, 200);
      assert.equal((await call('POST', '/api/auth/logout', ended)).status, 200);
      assert.equal((await call('GET', '/api/auth/me', 'not-a-session')).status, 401);
    });
    await withStudio(['--keep-sessions'], async (call) => {
      assert.equal((await call('GET', '/api/auth/me', kept)).status, 200);
      assert.equal((await call('GET', '/api/auth/me', ended)).status, 401, 'a signed-out session stays ended');
    });
  });

  test('without the switch sessions end with the process, and a kept file is neither read nor changed', async () => {
    const token = await withStudio(['--keep-sessions'], signIn);
    const before = await fs.readFile(path.join(state, 'sessions.json'), 'utf8');
    await withStudio([], async (call) => {
      assert.equal((await call('GET', '/api/auth/me', token)).status, 401);
      await signIn(call);
    });
    assert.equal(await fs.readFile(path.join(state, 'sessions.json'), 'utf8'), before);
  });

  test('a damaged sessions file starts empty', async () => {
    await fs.writeFile(path.join(state, 'sessions.json'), '{"broken');
    await withStudio(['--keep-sessions'], async (call) => {
      assert.equal((await call('GET', '/api/auth/me', 'anything')).status, 401);
      assert.equal((await call('GET', '/api/auth/me', await signIn(call))).status, 200);
    });
  });
});

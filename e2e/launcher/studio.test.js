// Each group's launcher talks to the group's own stand-in studio, never to the built-in
// address, where a `make run` stand-in may be answering at the same time.
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { startStudio } from '../lib/studio.js';

const BUILT_IN_PORT = 47443;

function invoke(session, name, args) {
  return session.call((n, a) => window.__QUILLMARSH_IPC__.invoke(n, a ?? undefined), name, args ?? null);
}

function portIsFree(port) {
  return new Promise((resolve) => {
    const probe = createServer();
    probe.once('error', () => resolve(false));
    probe.listen(port, '127.0.0.1', () => probe.close(() => resolve(true)));
  });
}

describe("the launcher against its group's own studio", () => {
  // A stand-in on the built-in port, up before the launcher starts so that it would see even
  // the first request of the start. Only when the port is free: a `make run` may hold it.
  let builtIn = null;
  let builtInNote = '';
  before(async () => {
    if (!(await portIsFree(BUILT_IN_PORT))) {
      builtInNote = `port ${BUILT_IN_PORT} is taken (a make run stand-in?), so nothing watches it`;
      return;
    }
    try {
      builtIn = await startStudio({ port: BUILT_IN_PORT });
    } catch (error) {
      builtInNote = `no stand-in could listen on port ${BUILT_IN_PORT}: ${error.message}`;
    }
  });
  after(() => builtIn?.stop());

  const launcher = useLauncher('studio');

  launcher.test("fetch_games through the page's bridge reads /api/games from the group's studio", async (session) => {
    const { studio } = launcher;
    assert.notEqual(studio.port, BUILT_IN_PORT);
    const settings = await invoke(session, 'get_settings');
    assert.equal(settings.serverUrl, studio.origin, 'the page learns the studio as its server');

    const served = await studio.control('GET', '/api/games');
    await studio.reset();
    const games = await invoke(session, 'fetch_games');
    assert.deepEqual(games, served, "the launcher answers the studio's list");
    const asked = (await studio.log()).filter((e) => e.method === 'GET' && e.path === '/api/games');
    assert.ok(asked.length >= 1, `the studio's log shows the request: ${JSON.stringify(await studio.log())}`);
  });

  // The driver is handed no certificate: the launcher's web view trusts the studio's by itself.
  launcher.test("the page's own request reaches the given API server under the page's policy", async (session) => {
    const { studio } = launcher;
    const answer = await session.call(async (origin) => {
      const response = await fetch(`${origin}/api/auth/providers`,
        { headers: { 'X-QVX-CSRF': '1', 'X-QVX-Client': 'launcher' } });
      return { status: response.status, body: await response.json(), violations: window.__QM_CSP_VIOLATIONS__ };
    }, studio.origin);
    assert.equal(answer.status, 200);
    assert.equal(answer.body.siteUrl, studio.origin, 'the website the page will name is the same stand-in');
    assert.deepEqual(answer.violations, [], 'connect-src admits the given API server');
    assert.ok((await studio.log()).some((e) => e.path === '/api/auth/providers'));

    const policy = await session.call(async () => (await fetch('/index.html')).headers.get('content-security-policy'));
    const connect = policy.split('; ').find((d) => d.startsWith('connect-src ')).split(' ').slice(1);
    assert.ok(connect.includes(studio.origin), `connect-src names the studio: ${connect}`);
    assert.ok(!connect.includes(`https://localhost:${BUILT_IN_PORT}`), `and not the built-in server: ${connect}`);
  });

  // A stand-in with a state folder of its own serves another certificate from another authority.
  // Images may come from any https address under the page's policy, so only the certificate
  // can tell the two apart.
  launcher.test("the web view trusts the studio's own certificate for localhost, and no other", async (session) => {
    const { studio } = launcher;
    const state = await mkdtemp(path.join(tmpdir(), 'qm-e2e-stranger-studio-'));
    let stranger = null;
    try {
      stranger = await startStudio({ state });
      const loads = await session.call(async (origins) => Promise.all(origins.map((origin) => new Promise((resolve) => {
        const image = new Image();
        image.onload = () => resolve('loaded');
        image.onerror = () => resolve('refused');
        image.src = `${origin}/covers/trust-probe.jpg`;
      }))), [studio.origin, stranger.origin]);
      assert.deepEqual(loads, ['loaded', 'refused'], `the group's studio, then the stranger: ${loads}`);
      assert.deepEqual(await stranger.log(), [], 'no request got past the stranger\'s handshake');
    } finally {
      await stranger?.stop();
      await rm(state, { recursive: true, force: true });
    }
  });

  launcher.test("updater:check reads the feed from the group's studio", async (session) => {
    const { studio } = launcher;
    await studio.reset();
    // The studio publishes no release until told to: the answer itself does not matter here.
    // The page may run its own check meanwhile, which reads the same feed.
    await invoke(session, 'updater:check', { timeout: 20_000 }).catch(() => null);
    const asked = (await studio.log()).filter((e) => e.path === '/downloads/latest.json');
    assert.ok(asked.length >= 1, `the feed was read: ${JSON.stringify(await studio.log())}`);
  });

  // Last: the launcher has started, rendered and fetched by now.
  launcher.test(`a stand-in on the built-in port ${BUILT_IN_PORT} is never asked`, async (session, t) => {
    if (!builtIn) {
      t.skip(builtInNote);
      return;
    }
    await invoke(session, 'fetch_games');
    assert.deepEqual(await builtIn.log(), [], 'no request reached the built-in address');
  });
});

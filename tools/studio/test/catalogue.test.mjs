// The stand-in's catalogue as the launcher reads it: the game list, the release lists and
// update sizes agree with the releases actually served, also after a release is published;
// and one ownership rule holds for the owned-games list, manifests, files and launches.
// Run with: node --test tools/studio/test/
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { after, before, beforeEach, describe, test } from 'node:test';
import { startStudio } from '../lib/studio.mjs';
import { demoPasswords } from '../routes/demo-accounts.mjs';

const launcherHeaders = { 'content-type': 'application/json', 'x-qvx-csrf': '1', 'x-qvx-client': 'launcher' };
const machine = 'ab'.repeat(32);
const run = promisify(execFile);

// A limit catches a stuck suite, not a slow one: a busy machine has taken 15 s for one test here.
describe('catalogue', { timeout: 180_000 }, () => {
  let studio;
  let state;
  const url = (p) => `http://localhost:${studio.announcement.httpPort}${p}`;
  const call = async (method, p, { body, token } = {}) => {
    const res = await fetch(url(p), {
      method,
      headers: { ...launcherHeaders, ...(token ? { authorization: `Bearer ${token}` } : {}) },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const bytes = Buffer.from(await res.arrayBuffer());
    let json = null;
    try { json = JSON.parse(bytes.toString()); } catch { /* not JSON */ }
    return { status: res.status, bytes, json };
  };
  const get = async (p, token) => {
    const res = await call('GET', p, { token });
    assert.equal(res.status, 200, `${p}: ${res.bytes}`);
    return res.json;
  };
  const signIn = async (login, password) =>
    (await call('POST', '/api/auth/login', { body: { login, password, remember: true } })).json.token;
  // The bytes the release's files really are, each fetched whole.
  const servedBytes = async (manifest, token) => {
    let total = 0;
    for (const file of manifest.files) {
      const res = await call('GET', `/files/${manifest.gameId}/${manifest.version}/${file.path}`, { token });
      assert.equal(res.status, 200, file.path);
      total += res.bytes.length;
    }
    return total;
  };

  before(async () => {
    state = await fs.mkdtemp(path.join(os.tmpdir(), 'qm-studio-catalogue-'));
    studio = await startStudio({ port: 0, httpPort: 0, proxyPort: null, state, verbose: false });
  });
  after(async () => {
    await studio.stop();
    await fs.rm(state, { recursive: true, force: true });
  });
  beforeEach(async () => {
    await call('POST', '/__control/reset', { body: {} });
  });

  test('every listed game names its current release, with the size its files have', async () => {
    const admin = await signIn('admin', demoPasswords.admin);
    for (const game of await get('/api/games')) {
      const releases = await get(`/api/games/${game.id}/releases`);
      const manifest = await get(`/api/games/${game.id}/manifest`, admin);
      assert.equal(game.latestVersion, manifest.version, game.id);
      assert.deepEqual([releases[0].version, releases[0].notes, releases[0].publishedAt],
        [game.latestVersion, game.releaseNotes, game.updatedAt], game.id);
      assert.equal(game.sizeBytes, await servedBytes(manifest, admin), game.id);
      assert.equal(releases[0].sizeBytes, game.sizeBytes, game.id);
      const published = releases.map((r) => r.publishedAt);
      assert.deepEqual(published, [...published].sort().reverse(), `${game.id}: newest first`);
    }
  });

  test('an update downloads the files that differ from the installed release', async () => {
    const [current, older, oldest] = await get('/api/games/moss-harbor/releases');
    const cases = [
      { why: 'from the current release', from: current.version, bytes: 0 },
      { why: 'from a release the server knows', from: older.version, bytes: null },
      { why: 'from a version the server never had', from: '0.0.1-private', bytes: current.sizeBytes },
    ];
    for (const c of cases) {
      const answer = await get(`/api/games/moss-harbor/patch?from=${encodeURIComponent(c.from)}`);
      assert.deepEqual([answer.from, answer.to], [c.from, current.version], c.why);
      if (c.bytes !== null) assert.equal(answer.downloadBytes, c.bytes, c.why);
      else assert.ok(answer.downloadBytes > 0 && answer.downloadBytes < current.sizeBytes, `${c.why}: ${answer.downloadBytes}`);
    }
    assert.ok(oldest.sizeBytes < current.sizeBytes, 'older releases are smaller');
  });

  test('a published release reaches the list, the releases and the update size, sized as served', async () => {
    const before = await get('/api/games/tidewright/releases');
    const published = await call('POST', '/__control/releases', {
      body: {
        gameId: 'tidewright', version: '2.1.0', notes: 'Fog banks.', publishedAt: '2026-12-15T10:00:00Z',
        files: [
          // The start program as the current release has it, without pasting its bytes.
          { path: 'bin/tidewright', keep: true },
          // The manifest may be told to lie; the catalogue still says what is served.
          { path: 'data/fog.pak', size: 5000, sizeOverride: 7 },
        ],
      },
    });
    assert.equal(published.status, 200);
    const start = published.json.files.find((f) => f.path === 'bin/tidewright');
    const served = 5000 + start.size;
    const game = (await get('/api/games')).find((g) => g.id === 'tidewright');
    assert.deepEqual([game.latestVersion, game.sizeBytes, game.releaseNotes, game.updatedAt],
      ['2.1.0', served, 'Fog banks.', '2026-12-15T10:00:00Z']);
    const releases = await get('/api/games/tidewright/releases');
    assert.deepEqual(releases.map((r) => r.version), ['2.1.0', ...before.map((r) => r.version)]);
    assert.equal(releases[0].sizeBytes, served);
    const patch = await get(`/api/games/tidewright/patch?from=${before[0].version}`);
    assert.equal(patch.downloadBytes, 5000, 'the start file is unchanged, so only the new file');
  });

  // The window itself is seen in the whole-system tests; here the program runs where it finds no
  // xmessage and says the same on its standard output.
  test('each demo start program names its game and the start of its ticket', async () => {
    const folder = await fs.mkdtemp(path.join(state, 'start-'));
    for (const [gameId, title] of [['moss-harbor', 'Moss Harbor'], ['tidewright', 'Tidewright']]) {
      const manifest = await get(`/api/games/${gameId}/manifest`, 'tok');
      const start = path.join(folder, gameId);
      const res = await call('GET', `/files/${gameId}/${manifest.version}/${manifest.executable}`, { token: 'tok' });
      await fs.writeFile(start, res.bytes, { mode: 0o755 });
      for (const [ticket, shown] of [['qt1.0123456789abcdef.seal', 'qt1.0123456789ab...'], ['qt1.short', 'qt1.short'], [undefined, 'none']]) {
        const env = { PATH: folder, ...(ticket ? { QUILLMARSH_TICKET: ticket } : {}) };
        const { stdout } = await run('/bin/sh', [start], { env });
        assert.equal(stdout, `${title}: ticket ${shown}\n`, `${gameId} ${ticket}`);
      }
    }
  });

  test('refuses a release whose notes or publishing time are no text, or that keeps a file the game lacks', async () => {
    for (const extra of [{ notes: 3 }, { publishedAt: 1765000000 }, { files: [{ path: 'no/such/file', keep: true }] }]) {
      const res = await call('POST', '/__control/releases', {
        body: { gameId: 'tidewright', version: '9', files: [{ path: 'a', text: 'a' }], ...extra },
      });
      assert.equal(res.status, 400, JSON.stringify(extra));
    }
    assert.equal((await get('/api/games')).find((g) => g.id === 'tidewright').latestVersion, '2.0.0');
  });

  test('each account owns what it bought, an admin everything, a made-up token all but one', async () => {
    const newcomer = await call('POST', '/api/auth/register', {
      body: { username: 'newcomer', email: 'new@x.test', password: 'long-enough', displayName: '' },
    });
    const tokens = {
      player: await signIn('player', demoPasswords.player),
      admin: await signIn('admin', demoPasswords.admin),
      newcomer: newcomer.json.token,
      'made-up': 'token-1',
    };
    const cases = [
      { who: 'player', admin: false, owned: ['moss-harbor', 'tidewright'] },
      { who: 'admin', admin: true, owned: ['moss-harbor', 'ember-vale', 'tidewright'] },
      { who: 'newcomer', admin: false, owned: [] },
      { who: 'made-up', owned: ['moss-harbor', 'tidewright'] },
    ];
    const games = (await get('/api/games')).map((g) => g.id);
    for (const c of cases) {
      const token = tokens[c.who];
      const list = await call('GET', '/api/me/games', { token });
      if (c.admin === undefined) assert.equal(list.status, 401, `${c.who}: only sessions have a list`);
      else assert.deepEqual(list.json, { admin: c.admin, owned: c.owned }, c.who);
      for (const id of games) {
        const expected = c.owned.includes(id) ? 200 : 403;
        const manifest = await call('GET', `/api/games/${id}/manifest`, { token });
        const version = (await get(`/api/games/${id}/releases`))[0].version;
        const file = await call('GET', `/files/${id}/${version}/readme.txt`, { token });
        const launch = await call('POST', `/api/games/${id}/launch`, { token, body: { machine } });
        assert.deepEqual([manifest.status, file.status, launch.status], [expected, expected, expected], `${c.who}: ${id}`);
        if (expected === 403) {
          assert.deepEqual([manifest.json.error, file.json.error, launch.json.error.code], ['not_owned', 'not_owned', 'not_owned']);
        }
      }
    }
  });
});

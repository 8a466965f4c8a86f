// The stand-in studio (tools/studio) read through the interface's own readers and account
// client: what it answers must be what the pages need, or every local run and every test
// against it shows games that never update, prices that never show, sizes that are wrong.
// It runs the real server as a child process, on its plain-http listener.
import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import { startStudioProcess, type StudioProcess } from '../../../tools/studio/child.mjs';
import { clearSession, fetchOwnedGames, fetchProviders, sessionToken, signIn } from '../account';
import { parseSiteCatalog } from '../site/parseSiteCatalog';
import { readDate } from './readDate';
import { readGames } from './readGames';
import { readReleases } from './readReleases';
import { readDownloadBytes } from './readUpdateSize';
import type { Game, Release } from './types';

// What the studio's demo data says: the listed games with their prices, and the accounts.
const PRICES: Record<string, number> = { 'moss-harbor': 0, 'ember-vale': 1499, tidewright: 999 };
const ACCOUNTS = {
  player: { password: 'moss-and-tide-1', owned: ['moss-harbor', 'tidewright'] },
  admin: { password: 'lantern-keeper-2' },
};
const WEBSITE_ONLY = 'lanternfall';

// Starting a server and reading a few megabytes must not race a busy machine.
const SLOW = 120_000;

let studio: StudioProcess;
let base = '';

async function answer(path: string, init: RequestInit = {}): Promise<Response> {
  const res = await fetch(`${base}${path}`, init);
  if (res.status !== 200) throw new Error(`${init.method ?? 'GET'} ${path} answered ${res.status}: ${await res.text()}`);
  return res;
}

async function json(path: string, token?: string | null): Promise<unknown> {
  const res = await answer(path, token ? { headers: { authorization: `Bearer ${token}` } } : {});
  return res.json();
}

async function control(path: string, body: object): Promise<unknown> {
  const res = await answer(path, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
  return res.json();
}

// A session of a demo account, signed in as the page signs in.
async function sessionOf(login: keyof typeof ACCOUNTS): Promise<string> {
  clearSession();
  await signIn(base, login, ACCOUNTS[login].password, false);
  const token = sessionToken(base);
  if (!token) throw new Error(`no session stored for ${login}`);
  return token;
}

// The bytes the current release of a game really is: its files, each fetched whole.
async function servedBytes(gameId: string, token: string): Promise<{ version: string; bytes: number }> {
  const manifest = (await json(`/api/games/${gameId}/manifest`, token)) as { version: string; files: { path: string }[] };
  let bytes = 0;
  for (const file of manifest.files) {
    const res = await answer(`/files/${gameId}/${manifest.version}/${file.path}`, { headers: { authorization: `Bearer ${token}` } });
    bytes += (await res.arrayBuffer()).byteLength;
  }
  return { version: manifest.version, bytes };
}

interface Catalogue {
  games: Game[];
  releases: Map<string, Release[]>;
}

async function catalogue(): Promise<Catalogue> {
  const games = readGames(await json('/api/games'));
  const releases = new Map<string, Release[]>();
  for (const game of games) releases.set(game.id, readReleases(await json(`/api/games/${game.id}/releases`)));
  return { games, releases };
}

// Every listed game as the pages see it agrees with the release the server serves.
async function expectCatalogueServed(admin: string): Promise<Catalogue> {
  const read = await catalogue();
  expect(read.games.map((g) => g.id)).toEqual(Object.keys(PRICES));
  for (const game of read.games) {
    const [newest, previous] = read.releases.get(game.id) ?? [];
    const served = await servedBytes(game.id, admin);
    expect(game.latestVersion, game.id).not.toBe('');
    expect([game.latestVersion, game.sizeBytes], game.id).toEqual([served.version, served.bytes]);
    expect(game.priceNow, game.id).toBe(PRICES[game.id]);
    expect(game.releaseNotes, game.id).not.toBe('');
    expect(readDate(game.updatedAt), game.id).not.toBeNull();
    for (const key of ['title', 'tagline', 'description', 'developer', 'genre'] as const) {
      expect(game[key], `${game.id}: ${key}`).not.toBe('');
    }
    expect(newest, game.id).toEqual({
      version: game.latestVersion,
      notes: game.releaseNotes,
      sizeBytes: game.sizeBytes,
      publishedAt: game.updatedAt,
    });
    const upToDate = readDownloadBytes(await json(`/api/games/${game.id}/patch?from=${encodeURIComponent(game.latestVersion)}`, admin));
    expect(upToDate, `${game.id}: nothing to download at the newest version`).toBe(0);
    if (previous) {
      const update = readDownloadBytes(await json(`/api/games/${game.id}/patch?from=${encodeURIComponent(previous.version)}`, admin));
      expect(update, `${game.id}: an update from ${previous.version}`).toBeGreaterThan(0);
      expect(update, `${game.id}: an update from ${previous.version}`).toBeLessThanOrEqual(game.sizeBytes);
    }
  }
  return read;
}

describe('the stand-in studio read as the interface reads it', () => {
  beforeAll(async () => {
    studio = await startStudioProcess(['--port', '0', '--http-port', '0']);
    if (!studio.httpOrigin) throw new Error('the studio has no plain-http listener');
    base = studio.httpOrigin;
  }, SLOW);

  afterAll(async () => {
    clearSession();
    await studio.stop();
  }, SLOW);

  beforeEach(async () => {
    await control('/__control/reset', {});
  }, SLOW);

  test('every demo game has its version, price, notes and the size of what is served', async () => {
    await expectCatalogueServed(await sessionOf('admin'));
  }, SLOW);

  test('a release published through the control call is what the pages then see', async () => {
    const admin = await sessionOf('admin');
    const before = await catalogue();
    const notes = 'Winter fog over the greenhouses.';
    const manifest = await control('/__control/releases', {
      gameId: 'moss-harbor',
      version: '1.3.0',
      notes,
      executable: 'bin/moss-harbor',
      files: [
        { path: 'bin/moss-harbor', keep: true },
        { path: 'data/fog.pak', size: 200_000, seed: 5 },
      ],
    });
    const start = (manifest as { files: { path: string; size: number }[] }).files.find((f) => f.path === 'bin/moss-harbor');
    const after = await expectCatalogueServed(admin);
    const game = after.games.find((g) => g.id === 'moss-harbor');
    expect([game?.latestVersion, game?.releaseNotes, game?.sizeBytes]).toEqual(['1.3.0', notes, 200_000 + (start?.size ?? NaN)]);
    expect(after.releases.get('moss-harbor')?.map((r) => r.version)).toEqual([
      '1.3.0',
      ...(before.releases.get('moss-harbor') ?? []).map((r) => r.version),
    ]);
    const installed = before.games.find((g) => g.id === 'moss-harbor')?.latestVersion ?? '';
    const update = readDownloadBytes(await json(`/api/games/moss-harbor/patch?from=${installed}`, admin));
    expect(update, 'the start file is unchanged; only the new file downloads').toBe(200_000);
  }, SLOW);

  test('games.js reads as the website announces it: the listed games out, one website-only game to come', async () => {
    const { siteUrl } = await fetchProviders(base);
    const site = parseSiteCatalog(await (await answer('/games.js')).text(), siteUrl);
    const listed = new Set(Object.keys(PRICES));
    for (const game of site.filter((g) => listed.has(g.id))) {
      expect(game.unreleased, `${game.id} is out, so nothing locks it`).toBe(false);
    }
    const onlyOnWebsite = site.filter((g) => !listed.has(g.id));
    expect(onlyOnWebsite.map((g) => g.id)).toEqual([WEBSITE_ONLY]);
    const [upcoming] = onlyOnWebsite;
    expect(upcoming?.unreleased).toBe(true);
    expect(upcoming?.upcoming).not.toBe('');
    expect([upcoming?.title, upcoming?.tagline, upcoming?.description]).not.toContain('');
    const cover = await answer(new URL(upcoming?.coverUrl ?? '').pathname);
    expect(cover.headers.get('content-type')).toBe('image/jpeg');
  }, SLOW);

  test('the admin owns every game, the player what the demo data says, and the manifests agree', async () => {
    const games = readGames(await json('/api/games')).map((g) => g.id);
    await sessionOf('admin');
    const admin = await fetchOwnedGames(base);
    expect(admin.admin).toBe(true);
    expect(admin.owned).toEqual(expect.arrayContaining(games));

    const player = await sessionOf('player');
    expect(await fetchOwnedGames(base)).toEqual({ admin: false, owned: ACCOUNTS.player.owned });
    for (const id of games) {
      const res = await fetch(`${base}/api/games/${id}/manifest`, { headers: { authorization: `Bearer ${player}` } });
      expect(res.status, id).toBe(ACCOUNTS.player.owned.includes(id) ? 200 : 403);
    }
  }, SLOW);
});

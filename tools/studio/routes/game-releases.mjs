// Releases of the demo games: their manifests, and the bytes of every file, which
// game-files.mjs serves. Tests replace or add releases through a control call.
//
//   GET  /api/games/:gameId/manifest    the current release's manifest (a bearer token is required)
//   POST /__control/releases            {gameId, version, executable, totalSize?, files: [{path,
//                                       text | base64 | size (+ seed)}]}: adds a release and makes
//                                       it the game's current one; answers its manifest
import { createHash } from 'node:crypto';

import { demoGames } from './demo-games.mjs';

// Deterministic filler, so that large demo files need no storage: byte i of seed s.
function filler(size, seed) {
  const body = Buffer.alloc(size);
  let x = (seed * 2654435761) >>> 0 || 1;
  for (let i = 0; i < size; i += 1) {
    x ^= x << 13; x >>>= 0;
    x ^= x >>> 17;
    x ^= x << 5; x >>>= 0;
    body[i] = x & 0xff;
  }
  return body;
}

function contentOf(file) {
  if (typeof file.text === 'string') return Buffer.from(file.text, 'utf8');
  if (typeof file.base64 === 'string') return Buffer.from(file.base64, 'base64');
  if (Number.isInteger(file.size) && file.size >= 0) return filler(file.size, file.seed ?? 1);
  throw Object.assign(new Error(`file ${file.path}: give text, base64 or size`), { status: 400 });
}

function makeRelease({ gameId, version, executable, totalSize, files }) {
  if (typeof gameId !== 'string' || typeof version !== 'string' || !Array.isArray(files)) {
    throw Object.assign(new Error('a release needs gameId, version and files'), { status: 400 });
  }
  const contents = new Map();
  const listed = files.map((file) => {
    const body = contentOf(file);
    contents.set(file.path, body);
    return {
      path: file.path,
      size: file.sizeOverride ?? body.length,
      sha256: file.sha256Override ?? createHash('sha256').update(body).digest('hex'),
    };
  });
  const sum = listed.reduce((n, f) => n + f.size, 0);
  return {
    manifest: { gameId, version, executable: executable ?? listed[0]?.path ?? 'game', totalSize: totalSize ?? sum, files: listed },
    contents,
  };
}

// Every demo game gets small files of its own under its newest version's number, so a local
// run can install, update and verify them quickly.
function demoRelease(game, index) {
  return {
    gameId: game.id,
    version: game.releases[0].version,
    executable: `bin/${game.id}`,
    files: [
      { path: `bin/${game.id}`, text: `#!/bin/sh\necho "${game.title}"\n` },
      { path: 'data/world.pak', size: 3 * 1024 * 1024, seed: 7 + index },
      { path: 'data/music.pak', size: 512 * 1024, seed: 70 + index },
      { path: 'readme.txt', text: `${game.title}, a demo game of the stand-in studio.\n` },
    ],
  };
}
const demo = demoGames.map(demoRelease);
const notOwned = new Set(demoGames.filter((g) => g.owned === false).map((g) => g.id));

// gameId -> { current: version, versions: Map(version -> release) }
let games = new Map();

function addRelease(spec) {
  const release = makeRelease(spec);
  const game = games.get(spec.gameId) ?? { current: spec.version, versions: new Map() };
  game.versions.set(spec.version, release);
  game.current = spec.version;
  games.set(spec.gameId, game);
  return release;
}

export function reset() {
  games = new Map();
  for (const spec of demo) addRelease(spec);
}
reset();

// The bytes of one file of one release, or undefined.
export function fileContent(gameId, version, path) {
  return games.get(gameId)?.versions.get(version)?.contents.get(path);
}

function json(status, value) {
  return { status, headers: { 'content-type': 'application/json' }, body: JSON.stringify(value) };
}

export const routes = [
  {
    method: 'GET',
    path: '/api/games/:gameId/manifest',
    handle({ req, params }) {
      if (!/^Bearer \S/.test(req.headers.authorization ?? '')) return json(401, { error: 'signed_out' });
      if (notOwned.has(params.gameId)) return json(403, { error: 'not_owned' });
      const game = games.get(params.gameId);
      if (!game) return json(404, { error: 'not_found' });
      return json(200, game.versions.get(game.current).manifest);
    },
  },
  {
    method: 'POST',
    path: '/__control/releases',
    control: true,
    handle({ json: parse }) {
      return json(200, addRelease(parse()).manifest);
    },
  },
];

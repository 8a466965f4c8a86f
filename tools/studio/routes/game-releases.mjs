// Releases of the games: their manifests, the bytes of every file (which game-files.mjs
// serves) and what the catalogue says of each (api-catalogue.mjs). Tests replace or add
// releases through a control call.
//
//   GET  /api/games/:gameId/manifest    the current release's manifest (a bearer token is
//                                       required; 403 not_owned for a game the token does not own)
//   POST /__control/releases            {gameId, version, executable?, totalSize?, notes?,
//                                       publishedAt?, files: [{path, text | base64 | size
//                                       (+ seed) | keep}]}: adds a release and makes it the
//                                       game's current one; answers its manifest
import { createHash } from 'node:crypto';

import { demoGames } from './demo-games.mjs';
import { ownsGame } from './ownership.mjs';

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

function badRequest(message) {
  return Object.assign(new Error(message), { status: 400 });
}

// `keep: true` takes the current release's bytes of that path, so that a release can be
// published by hand without pasting the start program.
function contentOf(file, current) {
  if (file.keep === true) {
    const kept = current?.contents.get(file.path);
    if (!kept) throw badRequest(`file ${file.path}: the current release has no such file to keep`);
    return kept;
  }
  if (typeof file.text === 'string') return Buffer.from(file.text, 'utf8');
  if (typeof file.base64 === 'string') return Buffer.from(file.base64, 'base64');
  if (Number.isInteger(file.size) && file.size >= 0) return filler(file.size, file.seed ?? 1);
  throw badRequest(`file ${file.path}: give text, base64, size or keep`);
}

function sha256(body) {
  return createHash('sha256').update(body).digest('hex');
}

// A release as the server keeps it. `sizeBytes` and `digests` describe the bytes actually
// served, whatever lie the manifest was told to carry.
function makeRelease({ gameId, version, executable, totalSize, files, notes = '', publishedAt }, current = null) {
  if (typeof gameId !== 'string' || typeof version !== 'string' || !Array.isArray(files)) {
    throw badRequest('a release needs gameId, version and files');
  }
  if (typeof notes !== 'string' || (publishedAt !== undefined && typeof publishedAt !== 'string')) {
    throw badRequest('notes and publishedAt are texts');
  }
  const contents = new Map();
  const digests = new Map();
  const listed = files.map((file) => {
    const body = contentOf(file, current);
    contents.set(file.path, body);
    digests.set(file.path, sha256(body));
    return {
      path: file.path,
      size: file.sizeOverride ?? body.length,
      sha256: file.sha256Override ?? digests.get(file.path),
    };
  });
  const sum = listed.reduce((n, f) => n + f.size, 0);
  let sizeBytes = 0;
  for (const body of contents.values()) sizeBytes += body.length;
  return {
    gameId,
    version,
    notes,
    publishedAt: publishedAt ?? new Date().toISOString(),
    sizeBytes,
    manifest: { gameId, version, executable: executable ?? listed[0]?.path ?? 'game', totalSize: totalSize ?? sum, files: listed },
    contents,
    digests,
  };
}

// A demo game's start program: a window with the game's title and the start of the ticket it
// was given, so that a person sees "Play" work. It closes on Return, its button, or after a
// while. xmessage comes with x11-utils, which the launcher's test setup installs; exec keeps
// the launched process, its environment and its working folder.
export function startProgram(title) {
  return `#!/bin/sh
ticket=\${QUILLMARSH_TICKET:-none}
short=$(printf '%.16s' "$ticket")
[ "$short" = "$ticket" ] || short="$short..."
command -v xmessage >/dev/null 2>&1 || { echo "${title}: ticket $short"; exit 0; }
exec xmessage -center -title "${title}" -default okay -buttons okay -timeout 60 "${title}

Started with the ticket $short

Return closes this window."
`;
}

// Every demo release gets small files of its own, so a local run can install, update and
// verify them quickly. The newest keeps the files it has always had; each older one has a
// smaller world of other bytes, so an update from it downloads that file and the readme.
function demoReleases(game, index) {
  const newest = game.releases.length - 1;
  return game.releases.map((release, at) => {
    const age = newest - at;
    const readme = `${game.title}, a demo game of the stand-in studio.\n`;
    return makeRelease({
      ...release,
      gameId: game.id,
      executable: `bin/${game.id}`,
      files: [
        { path: `bin/${game.id}`, text: startProgram(game.title) },
        { path: 'data/world.pak', size: 3 * 1024 * 1024 - age * 256 * 1024, seed: 7 + index + 100 * age },
        { path: 'data/music.pak', size: 512 * 1024, seed: 70 + index },
        { path: 'readme.txt', text: age === 0 ? readme : `${readme}Version ${release.version}.\n` },
      ],
    });
  });
}
// Made once: the bytes never change, and resets come before every test.
const demo = demoGames.flatMap(demoReleases);

// gameId -> its releases, newest first; the first is the current one.
let games = new Map();

function addRelease(release) {
  const older = (games.get(release.gameId) ?? []).filter((r) => r.version !== release.version);
  games.set(release.gameId, [release, ...older]);
}

export function reset() {
  games = new Map();
  for (const release of demo) addRelease(release);
}
reset();

// The game's releases, newest first, or null for a game without any.
export function releasesOf(gameId) {
  return games.get(gameId) ?? null;
}

// The bytes of one file of one release, or undefined.
export function fileContent(gameId, version, path) {
  return games.get(gameId)?.find((r) => r.version === version)?.contents.get(path);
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
      if (!ownsGame(req, params.gameId)) return json(403, { error: 'not_owned' });
      const releases = releasesOf(params.gameId);
      if (!releases) return json(404, { error: 'not_found' });
      return json(200, releases[0].manifest);
    },
  },
  {
    method: 'POST',
    path: '/__control/releases',
    control: true,
    handle({ json: parse }) {
      const body = parse();
      const release = makeRelease(body, releasesOf(body?.gameId)?.[0]);
      addRelease(release);
      return json(200, release.manifest);
    },
  },
];

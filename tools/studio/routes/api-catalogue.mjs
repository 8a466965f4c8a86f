// The API server's catalogue and launch calls, backed by the demo games and their releases:
//
//   GET  /api/games                     the game list: each demo game with its current release
//   GET  /api/games/:id/releases        its releases, newest first
//   GET  /api/games/:id/patch?from=V    {gameId, from, to, downloadBytes}: the bytes of the
//                                       current release's files that release V lacks
//   POST /api/games/:id/launch          {ticket}; needs a bearer token, X-QVX-CSRF "1" and
//                                       {"machine": 64 hex digits}; 403 not_owned for a game
//                                       the token does not own
//
// Statuses and odd bodies are scripted with the "status" fault; nothing here is switched.
import { createHash } from 'node:crypto';
import { demoGames } from './demo-games.mjs';
import { releasesOf } from './game-releases.mjs';
import { ownsGame } from './ownership.mjs';

function json(status, value) {
  return { status, headers: { 'content-type': 'application/json' }, body: JSON.stringify(value) };
}

function failure(status, code, message) {
  return json(status, { error: { code, message } });
}

function bearer(req) {
  const match = /^Bearer (.*)$/s.exec(req.headers.authorization ?? '');
  return match && match[1].trim() !== '' ? match[1] : null;
}

function listed(game) {
  const [current] = releasesOf(game.id);
  return {
    id: game.id,
    title: game.title,
    tagline: game.tagline,
    description: game.description.join('\n\n'),
    developer: game.developer,
    genre: game.genre,
    accent: game.accent,
    latestVersion: current.version,
    sizeBytes: current.sizeBytes,
    releaseNotes: current.notes,
    updatedAt: current.publishedAt,
    // Empty: the launcher draws the demo games' covers itself.
    coverUrl: '',
    heroUrl: '',
    priceNow: game.priceNow,
  };
}

function releaseEntry(release) {
  return {
    version: release.version,
    notes: release.notes,
    sizeBytes: release.sizeBytes,
    publishedAt: release.publishedAt,
    // The day alone, for clients that read it by its old name.
    date: release.publishedAt.slice(0, 10),
  };
}

// What updating from `installed` (a release, or none) to `current` downloads: every file whose
// bytes differ or that the installed release lacks.
function downloadBytes(current, installed) {
  let bytes = 0;
  for (const [path, body] of current.contents) {
    if (installed?.digests.get(path) !== current.digests.get(path)) bytes += body.length;
  }
  return bytes;
}

export const routes = [
  {
    method: 'GET',
    path: '/api/games',
    handle() {
      return json(200, demoGames.map(listed));
    },
  },
  {
    method: 'GET',
    path: '/api/games/:id/releases',
    handle({ params }) {
      const releases = releasesOf(params.id);
      if (!releases) return failure(404, 'not_found', 'No such game');
      return json(200, releases.map(releaseEntry));
    },
  },
  {
    method: 'GET',
    path: '/api/games/:id/patch',
    handle({ params, query }) {
      const releases = releasesOf(params.id);
      if (!releases) return failure(404, 'not_found', 'No such game');
      if (!query.has('from')) return failure(400, 'bad_request', 'from is required');
      const from = query.get('from');
      const [current] = releases;
      const installed = releases.find((r) => r.version === from);
      return json(200, { gameId: params.id, from, to: current.version, downloadBytes: downloadBytes(current, installed) });
    },
  },
  {
    method: 'POST',
    path: '/api/games/:id/launch',
    handle({ params, req, json: parse }) {
      const token = bearer(req);
      if (!token) return failure(401, 'unauthorized', 'Sign in again');
      if (req.headers['x-qvx-csrf'] !== '1') return failure(403, 'csrf', 'The request lacks its CSRF header');
      if (!releasesOf(params.id)) return failure(404, 'not_found', 'No such game');
      let machine;
      try {
        ({ machine } = parse());
      } catch {
        return failure(400, 'bad_request', 'The body is not JSON');
      }
      if (typeof machine !== 'string' || !/^[0-9a-f]{64}$/.test(machine)) {
        return failure(400, 'bad_request', 'machine wants 64 lowercase hexadecimal digits');
      }
      if (!ownsGame(req, params.id)) return failure(403, 'not_owned', 'You do not own this game');
      const claim = Buffer.from(JSON.stringify({ game: params.id, machine, at: Date.now() })).toString('base64url');
      const seal = createHash('sha256').update(`${claim}.${token}`).digest('base64url');
      return json(200, { ticket: `qt1.${claim}.${seal}` });
    },
  },
];

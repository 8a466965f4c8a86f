// The API server's catalogue and launch calls, backed by the demo games:
//
//   GET  /api/games                     the game list
//   GET  /api/games/:id/releases        its releases, newest first
//   GET  /api/games/:id/patch?from=V    {gameId, from, to, downloadBytes}
//   POST /api/games/:id/launch          {ticket}; needs a bearer token, X-QVX-CSRF "1" and
//                                       {"machine": 64 hex digits}; 403 not_owned for a game
//                                       the demo account has not bought
//
// Statuses and odd bodies are scripted with the "status" fault; nothing here is switched.
import { createHash } from 'node:crypto';
import { demoGames, findGame } from './demo-games.mjs';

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
  const [latest] = game.releases;
  return {
    id: game.id,
    title: game.title,
    tagline: game.tagline,
    accent: game.accent,
    price: game.price,
    version: latest.version,
    sizeBytes: latest.sizeBytes,
  };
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
      const game = findGame(params.id);
      if (!game) return failure(404, 'not_found', 'No such game');
      return json(200, game.releases);
    },
  },
  {
    method: 'GET',
    path: '/api/games/:id/patch',
    handle({ params, query }) {
      const game = findGame(params.id);
      if (!game) return failure(404, 'not_found', 'No such game');
      if (!query.has('from')) return failure(400, 'bad_request', 'from is required');
      const from = query.get('from');
      const [latest] = game.releases;
      const downloadBytes = from === latest.version ? 0 : Math.round(latest.sizeBytes / 4);
      return json(200, { gameId: game.id, from, to: latest.version, downloadBytes });
    },
  },
  {
    method: 'POST',
    path: '/api/games/:id/launch',
    handle({ params, req, json: parse }) {
      const token = bearer(req);
      if (!token) return failure(401, 'unauthorized', 'Sign in again');
      if (req.headers['x-qvx-csrf'] !== '1') return failure(403, 'csrf', 'The request lacks its CSRF header');
      const game = findGame(params.id);
      if (!game) return failure(404, 'not_found', 'No such game');
      let machine;
      try {
        ({ machine } = parse());
      } catch {
        return failure(400, 'bad_request', 'The body is not JSON');
      }
      if (typeof machine !== 'string' || !/^[0-9a-f]{64}$/.test(machine)) {
        return failure(400, 'bad_request', 'machine wants 64 lowercase hexadecimal digits');
      }
      if (!game.owned) return failure(403, 'not_owned', 'You do not own this game');
      const claim = Buffer.from(JSON.stringify({ game: game.id, machine, at: Date.now() })).toString('base64url');
      const seal = createHash('sha256').update(`${claim}.${token}`).digest('base64url');
      return json(200, { ticket: `qt1.${claim}.${seal}` });
    },
  },
];

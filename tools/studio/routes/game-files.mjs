// The game files of every release (game-releases.mjs), with byte ranges, and switches that
// make the next answers misbehave the way a real file server can.
//
//   GET  /files/:gameId/:version/*   the file; "Range: bytes=N-" gives 206, or 416 past the end;
//                                    403 not_owned for a game the token does not own
//   POST /__control/file-behaviour   {kind, times?: 1, path?: prefix with a final "*", bytes?}
//     ignore-range   answer 200 with the whole file even to a range request
//     too-long       append `bytes` (default 1) bytes after the file, with a matching length
//     short          leave out the last `bytes` (default 1) bytes, with a matching length
import { fileContent } from './game-releases.mjs';
import { ownsGame } from './ownership.mjs';

let behaviours = [];

export function reset() {
  behaviours = [];
}

const kinds = new Set(['ignore-range', 'too-long', 'short']);

function takeBehaviour(path) {
  const index = behaviours.findIndex((b) => (b.path.endsWith('*') ? path.startsWith(b.path.slice(0, -1)) : b.path === path));
  if (index < 0) return null;
  const behaviour = behaviours[index];
  behaviour.times -= 1;
  if (behaviour.times <= 0) behaviours.splice(index, 1);
  return behaviour;
}

// RFC 9110 §14.1.2: only the open-ended single range that the launcher sends is understood;
// anything else is answered with the whole file, which a server may always do.
function parseRange(header) {
  const match = /^bytes=(\d+)-$/.exec(header ?? '');
  return match ? Number(match[1]) : null;
}

export const routes = [
  {
    method: 'GET',
    path: '/files/:gameId/:version/*',
    handle({ req, params, url }) {
      if (!ownsGame(req, params.gameId)) {
        return { status: 403, headers: { 'content-type': 'application/json' }, body: '{"error":"not_owned"}' };
      }
      const body = fileContent(params.gameId, params.version, params.rest);
      if (!body) return { status: 404, body: 'no such file\n' };
      const behaviour = takeBehaviour(url.pathname);
      let whole = body;
      if (behaviour?.kind === 'too-long') whole = Buffer.concat([body, Buffer.alloc(behaviour.bytes ?? 1, 0x2a)]);
      if (behaviour?.kind === 'short') whole = body.subarray(0, Math.max(0, body.length - (behaviour.bytes ?? 1)));
      const from = behaviour?.kind === 'ignore-range' ? null : parseRange(req.headers.range);
      if (from === null) return { status: 200, headers: { 'accept-ranges': 'bytes' }, body: whole };
      // RFC 9110 §14.1.2: a first position at or past the end is unsatisfiable.
      if (from >= whole.length) return { status: 416, headers: { 'content-range': `bytes */${whole.length}` }, body: '' };
      return {
        status: 206,
        headers: { 'content-range': `bytes ${from}-${whole.length - 1}/${whole.length}` },
        body: whole.subarray(from),
      };
    },
  },
  {
    method: 'POST',
    path: '/__control/file-behaviour',
    control: true,
    handle({ json: parse }) {
      const b = parse();
      if (!kinds.has(b.kind)) return { status: 400, body: JSON.stringify({ error: `unknown behaviour ${b.kind}` }) };
      behaviours.push({ kind: b.kind, times: b.times ?? 1, path: b.path ?? '*', bytes: b.bytes });
      return { status: 200, headers: { 'content-type': 'application/json' }, body: '{}' };
    },
  },
];

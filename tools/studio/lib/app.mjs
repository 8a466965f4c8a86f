// Turns one request into a reply: control calls go straight to their routes, and CORS
// preflights are answered at once; every other request is logged, meets the fault scripted
// for it, if any, and is then answered by its route, with the CORS headers its origin gets.
import { preflight, withCors } from './cors.mjs';
import { deliver } from './deliver.mjs';

const maxRequestBody = 1024 * 1024;

function text(status, body, headers = {}) {
  return { status, headers: { 'content-type': 'text/plain; charset=utf-8', ...headers }, body };
}

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > maxRequestBody) {
        reject(Object.assign(new Error('request body too large'), { status: 413 }));
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', reject);
  });
}

function bracketed(host) {
  return host.includes(':') ? `[${host}]` : host;
}

// The Location of the first hop of a scripted redirect chain.
function redirectLocation(fault, req, url, studio) {
  const port = fault.scheme === 'http' ? studio.ports.http : studio.ports.https;
  if (port === null) {
    throw Object.assign(new Error('a redirect to http needs the studio started with --http-port'),
      { status: 500 });
  }
  const host = fault.host ?? url.hostname.replace(/^\[|\]$/g, '');
  const to = fault.to ?? req.url;
  const target = fault.hops > 1 ? `/__hop/${fault.hops - 1}?to=${encodeURIComponent(to)}` : to;
  return `${fault.scheme}://${bracketed(host)}:${port}${target}`;
}

function normalise(reply) {
  const body = reply.body ?? '';
  return {
    status: reply.status ?? 200,
    headers: reply.headers ?? {},
    body: Buffer.isBuffer(body) ? body : Buffer.from(body),
  };
}

async function answer(ctx, match, fault, studio) {
  if (fault?.kind === 'status') {
    return text(fault.status, fault.body ?? '', fault.headers);
  }
  if (fault?.kind === 'redirect') {
    return text(fault.status, '', { location: redirectLocation(fault, ctx.req, ctx.url, studio) });
  }
  if (!match) return text(404, 'not found\n');
  if (!match.route) return text(405, 'method not allowed\n', { allow: match.allowed.join(', ') });
  return match.route.handle({ ...ctx, params: match.params });
}

export function createHandler({ listener, studio }) {
  return async (req, res) => {
    let entry = null;
    try {
      const url = new URL(req.url, `https://${req.headers.host ?? 'localhost'}`);
      const body = await readBody(req);
      if (req.method === 'OPTIONS') {
        deliver(res, normalise(preflight(req, studio.corsOrigins)), null);
        return;
      }
      const match = studio.router.match(req.method, url.pathname);
      const ctx = {
        req, url, body, studio, listener,
        query: url.searchParams,
        json: () => JSON.parse(body.toString('utf8')),
      };
      if (match?.route?.control) {
        deliver(res, normalise(await match.route.handle({ ...ctx, params: match.params })), null);
        return;
      }
      entry = studio.log.addRequest(req, listener, url, body);
      res.once('finish', () => { entry.status = res.statusCode; });
      const fault = studio.faults.take(req.method, url.pathname);
      if (fault) entry.fault = fault.kind;
      if (studio.verbose) {
        process.stderr.write(`studio: ${listener} #${entry.connection} ${req.method} ${req.url}${fault ? ` [${fault.kind}]` : ''}\n`);
      }
      if (fault?.kind === 'drop' && fault.at === 'headers') {
        deliver(res, null, fault);
        return;
      }
      deliver(res, normalise(withCors(await answer(ctx, match, fault, studio), req, studio.corsOrigins)), fault, studio.held);
    } catch (err) {
      if (res.headersSent) {
        res.destroy();
        return;
      }
      if (!err.status) process.stderr.write(`studio: ${req.method} ${req.url}: ${err.stack}\n`);
      deliver(res, normalise(withCors(text(err.status ?? 500, `${err.message}\n`), req, studio.corsOrigins)), null);
    }
  };
}

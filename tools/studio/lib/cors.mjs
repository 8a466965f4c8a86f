// Cross-origin access for the launcher's page, which calls the API server from its own
// origin: the configured origins get the CORS headers on every answer, and preflights are
// answered before any route or fault. The browser's credentials are never allowed.
export const defaultCorsOrigins = ['quillmarsh://localhost'];

const allowedMethods = 'GET, POST';
const allowedHeaders = 'Content-Type, X-QVX-CSRF, X-QVX-Client, Authorization';

function allowedOrigin(req, origins) {
  const origin = req.headers.origin;
  return typeof origin === 'string' && origins.includes(origin) ? origin : null;
}

// The reply with the CORS headers added when the request's origin is allowed.
export function withCors(reply, req, origins) {
  const origin = allowedOrigin(req, origins);
  if (!origin) return reply;
  return { ...reply, headers: { ...reply.headers, 'access-control-allow-origin': origin, vary: 'Origin' } };
}

// The answer to a preflight: 204 with the allowed methods and headers, or 403 without any
// CORS header for an origin that is not allowed.
export function preflight(req, origins) {
  const origin = allowedOrigin(req, origins);
  if (!origin) return { status: 403, headers: { 'content-type': 'text/plain; charset=utf-8' }, body: 'origin not allowed\n' };
  return {
    status: 204,
    headers: {
      'access-control-allow-origin': origin,
      'access-control-allow-methods': allowedMethods,
      'access-control-allow-headers': allowedHeaders,
      'access-control-max-age': '600',
      vary: 'Origin',
    },
    body: '',
  };
}

// What every account route shares: JSON answers, failures as {error: {code, message, field}},
// the launcher's request headers, the bearer token and the JSON body.
export function json(status, value) {
  return { status, headers: { 'content-type': 'application/json' }, body: JSON.stringify(value) };
}

export function failure(status, code, message, field) {
  return json(status, { error: field ? { code, message, field } : { code, message } });
}

// Account calls come only from the launcher's page, which always sends both headers.
export function refuseWithoutClientHeaders(req) {
  if (req.headers['x-qvx-csrf'] === '1' && req.headers['x-qvx-client'] === 'launcher') return null;
  return failure(403, 'csrf', 'The request lacks the launcher headers.');
}

export function bearer(req) {
  const match = /^Bearer (\S+)$/.exec(req.headers.authorization ?? '');
  return match ? match[1] : null;
}

// The body as an object, or null when it is not a JSON object.
export function bodyObject(parse) {
  try {
    const value = parse();
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? value : null;
  } catch {
    return null;
  }
}

export const badBody = () => failure(400, 'bad_request', 'The body is not a JSON object.');

export function text(value) {
  return typeof value === 'string' ? value : '';
}

// The website lives on the same listener as the API here.
export function ownOrigin(listener, studio) {
  return `${listener === 'http' ? 'http' : 'https'}://localhost:${studio.ports[listener]}`;
}

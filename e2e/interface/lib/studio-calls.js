// Calls a test makes to the stand-in studio from outside the page: control calls, and a
// sign-in that gives a session the studio accepts.
// The studio's demo player.
export const PLAYER = { login: 'player', password: 'moss-and-tide-1' };

const LAUNCHER_HEADERS = { 'content-type': 'application/json', 'x-qvx-csrf': '1', 'x-qvx-client': 'launcher' };

export async function control(studio, path, body) {
  const res = await fetch(`${studio.httpOrigin}${path}`, {
    method: body === undefined ? 'GET' : 'POST',
    headers: { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return res.json();
}

// `{token, user}` of a new session of that account.
export async function signInAtStudio(studio, { login, password }) {
  const res = await fetch(`${studio.httpOrigin}/api/auth/login`, {
    method: 'POST',
    headers: LAUNCHER_HEADERS,
    body: JSON.stringify({ login, password, remember: true }),
  });
  if (res.status !== 200) throw new Error(`signing in ${login} at the studio answered ${res.status}`);
  return res.json();
}

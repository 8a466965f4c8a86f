import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeFetch } from '../test/fakeFetch';
import {
  fetchOwnedGames,
  fetchProviders,
  refreshSession,
  register,
  requestPasswordReset,
  signIn,
  signOut,
} from './accountClient';
import { ApiError } from './ApiError';
import { clearSession, loadSession, saveSession, sessionKey } from './storedSession';

const BASE = 'https://api.test';
const user = { id: 'u1', username: 'player', displayName: 'Player', extra: { kept: true } };
const signedIn = { status: 200, body: { token: 'tok', user } };

afterEach(() => {
  vi.unstubAllGlobals();
  localStorage.clear();
  sessionStorage.clear();
});

function storeSession(serverUrl = BASE, persist = true) {
  saveSession({ serverUrl, token: 'tok', user: { id: 'u1', username: 'old' } as never }, persist);
}

async function failure(promise: Promise<unknown>): Promise<ApiError> {
  const error = await promise.then(() => null, (e: unknown) => e);
  expect(error).toBeInstanceOf(ApiError);
  return error as ApiError;
}

describe('input checks', () => {
  it.each([
    { why: 'a login of spaces', call: () => signIn(BASE, '   ', 'pw', true), message: 'Enter your username or email.', code: 'required', field: 'login', status: 0 },
    { why: 'an empty login is checked before the password', call: () => signIn(BASE, '', '', true), message: 'Enter your username or email.', code: 'required', field: 'login', status: 0 },
    { why: 'an empty password', call: () => signIn(BASE, 'player', '', true), message: 'Enter your password.', code: 'required', field: 'password', status: 0 },
    { why: 'a reset without an email', call: () => requestPasswordReset(BASE, ' \t'), message: 'Enter the email on your account.', code: 'required', field: 'email', status: 0 },
    { why: 'owned games without a session', call: () => fetchOwnedGames(BASE), message: 'Sign in to continue.', code: 'unauthenticated', field: undefined, status: 401 },
  ])('$why fails and sends nothing', async ({ why: _why, call, ...expected }) => {
    const server = fakeFetch({});
    const { message, code, field, status } = await failure(call());
    expect({ message, code, field, status }).toEqual(expected);
    expect(server.sent).toEqual([]);
  });

  it('sends a password of spaces as typed, and the login trimmed', async () => {
    const server = fakeFetch({ '/api/auth/login': signedIn });
    await signIn(BASE, '  player ', '  ', false);
    expect(server.sent[0]!.body).toEqual({ login: 'player', password: '  ', remember: false });
  });
});

describe('signing in and registering', () => {
  it.each([
    { why: 'remember keeps the session in local storage', remember: true, local: true },
    { why: 'without remember it lives in session storage only', remember: false, local: false },
  ])('signIn: $why', async ({ remember, local }) => {
    localStorage.setItem(sessionKey, 'stale');
    fakeFetch({ '/api/auth/login': signedIn });
    expect(await signIn(`${BASE}/`, 'player', 'pw', remember)).toMatchObject({ id: 'u1', extra: { kept: true } });
    expect(loadSession()).toMatchObject({ serverUrl: `${BASE}/`, token: 'tok', persist: local });
    expect(localStorage.getItem(sessionKey) !== null).toBe(local);
  });

  it('register sends the trimmed form and always keeps the session in local storage', async () => {
    const server = fakeFetch({ '/api/auth/register': signedIn });
    await register(BASE, { username: ' new ', email: ' n@x.test ', password: ' pw ' });
    expect(server.sent[0]!.body).toEqual({ username: 'new', email: 'n@x.test', password: ' pw ', displayName: '' });
    expect(loadSession()?.persist).toBe(true);
  });

  // Regression: a 2xx without a text token and a user with an id used to count as a sign-in.
  it.each([
    { why: 'no token', body: { user } },
    { why: 'a token that is no text', body: { token: 5, user } },
    { why: 'no user', body: { token: 'tok' } },
    { why: 'a user without an id', body: { token: 'tok', user: { username: 'x' } } },
    { why: 'a body that is no object', body: null },
  ])('a 2xx with $why fails with bad_answer and stores nothing', async ({ body }) => {
    for (const call of [() => signIn(BASE, 'player', 'pw', true), () => register(BASE, { username: 'a', email: 'b', password: 'c' })]) {
      fakeFetch({ '/api/auth/login': { status: 200, body }, '/api/auth/register': { status: 201, body } });
      const { message, code, status } = await failure(call());
      expect({ message, code, status }).toEqual({ message: 'The server answered with 200.', code: 'bad_answer', status: 200 });
      expect(loadSession()).toBeNull();
    }
  });

  it('a refused sign-in keeps the server text and stores nothing', async () => {
    fakeFetch({ '/api/auth/login': { status: 401, body: { error: { code: 'bad_login', message: 'Wrong password.', field: 'password' } } } });
    const error = await failure(signIn(BASE, 'player', 'pw', true));
    expect([error.message, error.field]).toEqual(['Wrong password.', 'password']);
    expect(loadSession()).toBeNull();
  });

  it('requestPasswordReset sends the trimmed email and resolves on acceptance', async () => {
    const server = fakeFetch({ '/api/auth/password/forgot': { status: 202 } });
    await expect(requestPasswordReset(BASE, ' a@b.test ')).resolves.toBeUndefined();
    expect(server.sent[0]!.body).toEqual({ email: 'a@b.test' });
  });
});

describe('refreshSession', () => {
  it.each([
    { why: 'no session sends nothing', stored: null, answer: null, result: null, kept: 'none' },
    { why: 'a session of another server sends nothing', stored: 'https://other.test', answer: null, result: null, kept: 'old' },
    { why: '200 replaces the user in the same storage', stored: BASE, answer: { status: 200, body: { user: { id: 'u1', username: 'new' } } }, result: 'new', kept: 'new' },
    { why: '401 forgets the session', stored: BASE, answer: { status: 401 }, result: 'expired', kept: 'none' },
    { why: '503 keeps the session', stored: BASE, answer: { status: 503 }, result: 'offline', kept: 'old' },
    { why: 'no network keeps the session', stored: BASE, answer: { network: true as const }, result: 'offline', kept: 'old' },
    // Regression: a 2xx without a user with an id used to replace the stored user.
    { why: 'a 2xx without a user keeps the session as it was', stored: BASE, answer: { status: 200, body: { user: { username: 'x' } } }, result: 'offline', kept: 'old' },
  ])('$why', async ({ stored, answer, result, kept }) => {
    if (stored) storeSession(stored, false);
    const server = fakeFetch(answer ? { '/api/auth/me': answer } : {});
    const got = await refreshSession(`${BASE}/`);
    expect(typeof got === 'object' && got !== null ? got.username : got).toBe(result);
    const session = loadSession();
    expect(session?.user.username ?? 'none').toBe(kept);
    if (session) expect(session.persist).toBe(false);
    expect(server.sent.map((r) => r.headers.Authorization)).toEqual(answer ? ['Bearer tok'] : []);
  });
});

describe('refreshSession answered after the stored session changed', () => {
  const userAnswer = { status: 200, body: { user: { id: 'u1', username: 'new' } } };
  const signedOut = () => clearSession();
  const signedInAgain = () => saveSession({ serverUrl: BASE, token: 'tok2', user: { id: 'u2', username: 'other' } as never }, true);
  it.each([
    { why: 'a sign-out is not undone by a 200', change: signedOut, answer: userAnswer, kept: 'none' },
    { why: 'a sign-out is not turned into an expiry by a 401', change: signedOut, answer: { status: 401, body: {} }, kept: 'none' },
    { why: 'a new sign-in is not replaced by a 200 for the old session', change: signedInAgain, answer: userAnswer, kept: 'other' },
    { why: 'a new sign-in is not forgotten for a 401 of the old session', change: signedInAgain, answer: { status: 401, body: {} }, kept: 'other' },
  ])('$why', async ({ change, answer, kept }) => {
    storeSession(BASE, false);
    let respond!: (response: Response) => void;
    vi.stubGlobal('fetch', vi.fn(() => new Promise<Response>((resolve) => (respond = resolve))));
    const checking = refreshSession(BASE);
    change();
    respond(new Response(JSON.stringify(answer.body), { status: answer.status }));
    expect(await checking).toBeNull();
    expect(loadSession()?.user.username ?? 'none').toBe(kept);
  });
});

describe('signOut', () => {
  it('forgets the session before the server answers, then tells the issuing server', async () => {
    storeSession();
    const server = fakeFetch({ '/api/auth/logout': { hang: true } });
    void signOut(BASE);
    expect(loadSession()).toBeNull();
    await Promise.resolve();
    expect(server.sent.map((r) => [r.method, r.url, r.headers.Authorization])).toEqual([['POST', `${BASE}/api/auth/logout`, 'Bearer tok']]);
  });

  it.each([
    { why: 'a server failure', answer: { status: 500 } },
    { why: 'no network', answer: { network: true as const } },
  ])('swallows $why', async ({ answer }) => {
    storeSession();
    fakeFetch({ '/api/auth/logout': answer });
    await expect(signOut(BASE)).resolves.toBeUndefined();
  });

  it.each([
    { why: 'no session', stored: null },
    // Regression: the stored token used to go to whichever server was named.
    { why: 'a session of another server (forgotten, its token kept from this one)', stored: 'https://other.test' },
  ])('sends nothing with $why', async ({ stored }) => {
    if (stored) storeSession(stored);
    const server = fakeFetch({});
    await signOut(BASE);
    expect(server.sent).toEqual([]);
    expect(loadSession()).toBeNull();
  });
});

describe('fetchProviders', () => {
  it.each([
    { why: 'the answer as sent', answer: { providers: [{ id: 'g', label: 'G', simulated: true }], siteUrl: 'https://site.test' }, read: { providers: [{ id: 'g', label: 'G', simulated: true }], siteUrl: 'https://site.test' } },
    { why: 'defaults: no providers, the trimmed base as website', answer: {}, read: { providers: [], siteUrl: BASE } },
    { why: 'trailing slashes of the website go', answer: { siteUrl: 'https://h//' }, read: { providers: [], siteUrl: 'https://h' } },
  ])('reads $why', async ({ answer, read }) => {
    fakeFetch({ '/api/auth/providers': { status: 200, body: answer } });
    expect(await fetchProviders(`${BASE}//`)).toEqual(read);
  });
});

describe('fetchOwnedGames', () => {
  it('sends the token of the issuing server and reads the answer', async () => {
    storeSession();
    const server = fakeFetch({ '/api/me/games': { status: 200, body: { admin: true, owned: ['a', 7, 'b'] } } });
    expect(await fetchOwnedGames(`${BASE}/`)).toEqual({ admin: true, owned: ['a', 'b'] });
    expect(server.sent[0]!.headers.Authorization).toBe('Bearer tok');
  });

  // Regression: the token stored for one server used to be sent to another.
  it('fails as signed out for a session of another server, sending nothing', async () => {
    storeSession('https://other.test');
    const server = fakeFetch({});
    expect((await failure(fetchOwnedGames(BASE))).code).toBe('unauthenticated');
    expect(server.sent).toEqual([]);
  });

  it('passes a 401 on with its status', async () => {
    storeSession();
    fakeFetch({ '/api/me/games': { status: 401 } });
    expect((await failure(fetchOwnedGames(BASE))).status).toBe(401);
  });
});

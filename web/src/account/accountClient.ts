import { field, type JsonObject } from '../records/fields';
import { readAccountUser, type AccountUser } from '../records/readAccountUser';
import { readOwnedGames, type OwnedGames } from '../records/readOwnedGames';
import { readProviders, type Providers } from '../records/readProviders';
import { readSignIn } from '../records/readSignIn';
import { ApiError, apiFailure, badAnswer } from './ApiError';
import { apiRequest } from './apiRequest';
import { sameServer, trimServerUrl } from './serverUrl';
import { clearSession, loadSession, saveSession, sessionFor } from './storedSession';

export interface Registration {
  username: string;
  email: string;
  password: string;
  displayName?: string;
}

// Stores the session a sign-in answered and gives its user; an answer without a token and
// a user is no sign-in and stores nothing.
function keepSignIn(base: string, answer: unknown, persist: boolean): AccountUser {
  const signIn = readSignIn(answer);
  if (!signIn) throw badAnswer(200);
  saveSession({ serverUrl: base, ...signIn }, persist);
  return signIn.user;
}

export async function signIn(base: string, login: string, password: string, remember: boolean): Promise<AccountUser> {
  const trimmed = login.trim();
  if (trimmed === '') throw apiFailure('err.enterLogin', { code: 'required', field: 'login' });
  // A password of spaces is a password: it is sent as typed.
  if (password === '') throw apiFailure('err.enterPassword', { code: 'required', field: 'password' });
  const answer = await apiRequest(base, 'POST', '/api/auth/login', { login: trimmed, password, remember });
  return keepSignIn(base, answer, remember);
}

// The gate checks the form; the account is always kept across restarts.
export async function register(base: string, form: Registration): Promise<AccountUser> {
  const answer = await apiRequest(base, 'POST', '/api/auth/register', {
    username: form.username.trim(),
    email: form.email.trim(),
    password: form.password,
    displayName: (form.displayName ?? '').trim(),
  });
  return keepSignIn(base, answer, true);
}

export async function requestPasswordReset(base: string, email: string): Promise<void> {
  const trimmed = email.trim();
  if (trimmed === '') throw apiFailure('err.enterEmail', { code: 'required', field: 'email' });
  await apiRequest(base, 'POST', '/api/auth/password/forgot', { email: trimmed });
}

// The session check at start. Never fails: "expired" when the server no longer knows the
// session (which is then forgotten), "offline" when it could not say, null when there is no
// session, or no longer the one asked about.
export async function refreshSession(base: string): Promise<AccountUser | 'expired' | 'offline' | null> {
  const session = sessionFor(base);
  if (!session) return null;
  // A sign-out or a new sign-in while the server was asked is neither undone nor ended by
  // an answer about the session before it.
  const stillStored = () => sessionFor(base)?.token === session.token;
  let answer: JsonObject;
  try {
    answer = await apiRequest(base, 'GET', '/api/auth/me', undefined, session.token);
  } catch (error) {
    if (!stillStored()) return null;
    if (error instanceof ApiError && error.status === 401) {
      clearSession();
      return 'expired';
    }
    return 'offline';
  }
  if (!stillStored()) return null;
  // An answer without a usable user says nothing about the session: keep it as it is.
  const user = readAccountUser(field(answer, 'user'));
  if (!user) return 'offline';
  saveSession({ serverUrl: session.serverUrl, token: session.token, user }, session.persist);
  return user;
}

// Signed out at once; the server is told afterwards, and only the server that issued the
// session is sent its token.
export async function signOut(base: string): Promise<void> {
  const session = loadSession();
  clearSession();
  if (!session || !sameServer(session.serverUrl, base)) return;
  try {
    await apiRequest(base, 'POST', '/api/auth/logout', undefined, session.token);
  } catch {
    // Signing out never fails.
  }
}

export async function fetchProviders(base: string): Promise<Providers> {
  const answer = await apiRequest(base, 'GET', '/api/auth/providers');
  return readProviders(answer, trimServerUrl(base));
}

export async function fetchOwnedGames(base: string): Promise<OwnedGames> {
  const session = sessionFor(base);
  if (!session) throw apiFailure('err.signInFirst', { code: 'unauthenticated', status: 401 });
  return readOwnedGames(await apiRequest(base, 'GET', '/api/me/games', undefined, session.token));
}

import { field, isObject } from '../records/fields';
import { readAccountUser, type AccountUser } from '../records/readAccountUser';
import { sameServer } from './serverUrl';

// The stored session says who is signed in, to which server, with which token: the account
// client writes it, and the page shows its user and follows each change (watchSession).
export const sessionKey = 'qvx.session.v2';
const legacyKeys = ['qvx.accounts.v1', 'qvx.session.v1'];

export interface SessionRecord {
  serverUrl: string;
  token: string;
  user: AccountUser;
}

// `persist`: found in local storage (survives restarts) rather than session storage.
export interface StoredSession extends SessionRecord {
  persist: boolean;
}

// Storage that the page may not reach (blocked, full) behaves as empty, never as an error.
function attempt<T>(work: () => T, fallback: T): T {
  try {
    return work();
  } catch {
    return fallback;
  }
}

function both(act: (storage: Storage) => void): void {
  for (const storage of [() => localStorage, () => sessionStorage]) attempt(() => act(storage()), undefined);
}

function readRecord(text: string | null): SessionRecord | null {
  if (text === null) return null;
  const value = attempt<unknown>(() => JSON.parse(text), null);
  if (!isObject(value)) return null;
  const serverUrl = field(value, 'serverUrl');
  const token = field(value, 'token');
  const user = readAccountUser(field(value, 'user'));
  if (typeof serverUrl !== 'string' || typeof token !== 'string' || !user) return null;
  return { serverUrl, token, user };
}

const watchers = new Set<() => void>();

/** Calls `watcher` after every save and clear of the stored session, until the returned
 *  function is called. */
export function watchSession(watcher: () => void): () => void {
  watchers.add(watcher);
  return () => void watchers.delete(watcher);
}

function announce(): void {
  for (const watcher of [...watchers]) watcher();
}

function removeRecord(): void {
  both((storage) => storage.removeItem(sessionKey));
}

export function removeLegacyKeys(): void {
  both((storage) => legacyKeys.forEach((key) => storage.removeItem(key)));
}

export function saveSession(record: SessionRecord, persist: boolean): void {
  removeRecord();
  const text = JSON.stringify({ serverUrl: record.serverUrl, token: record.token, user: record.user });
  attempt(() => (persist ? localStorage : sessionStorage).setItem(sessionKey, text), undefined);
  announce();
}

export function clearSession(): void {
  removeRecord();
  announce();
}

// The first valid record, local storage first. Invalid records are passed over, not deleted.
export function loadSession(): StoredSession | null {
  const local = readRecord(attempt(() => localStorage.getItem(sessionKey), null));
  if (local) return { ...local, persist: true };
  const session = readRecord(attempt(() => sessionStorage.getItem(sessionKey), null));
  return session ? { ...session, persist: false } : null;
}

// The stored session only when it was issued by the server at `base`.
export function sessionFor(base: string): StoredSession | null {
  const session = loadSession();
  return session && sameServer(session.serverUrl, base) ? session : null;
}

export function storedUser(base: string): AccountUser | null {
  return sessionFor(base)?.user ?? null;
}

// The token goes only to the server that issued it.
export function sessionToken(base: string): string | null {
  return sessionFor(base)?.token ?? null;
}

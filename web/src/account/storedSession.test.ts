import { afterEach, describe, expect, it } from 'vitest';
import {
  clearSession,
  loadSession,
  removeLegacyKeys,
  saveSession,
  sessionKey,
  sessionToken,
  storedUser,
  watchSession,
} from './storedSession';

const user = { id: 'u1', username: 'player', displayName: 'Player' };
const record = (over: object = {}) => JSON.stringify({ serverUrl: 'https://api.test', token: 'tok', user, ...over });

afterEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});

describe('the stored session', () => {
  it('is read from local storage first, then from session storage, with where it was found', () => {
    sessionStorage.setItem(sessionKey, record({ token: 'session' }));
    expect(loadSession()).toMatchObject({ token: 'session', persist: false });
    localStorage.setItem(sessionKey, record({ token: 'local' }));
    expect(loadSession()).toMatchObject({ token: 'local', persist: true });
  });

  it('takes persist from where it was found, not from the stored key', () => {
    sessionStorage.setItem(sessionKey, record({ persist: true }));
    expect(loadSession()?.persist).toBe(false);
  });

  it.each([
    { why: 'text that is not JSON', text: '{"token":' },
    { why: 'JSON that is no object', text: '["tok"]' },
    { why: 'a token that is no text', text: record({ token: 7 }) },
    { why: 'a server address that is no text', text: record({ serverUrl: null }) },
    { why: 'a user without an id', text: record({ user: { username: 'player' } }) },
    { why: 'a user with an empty id', text: record({ user: { id: '' } }) },
    { why: 'a user that is no object', text: record({ user: 'u1' }) },
  ])('passes over $why in either storage, without deleting it', ({ text }) => {
    for (const storage of [localStorage, sessionStorage]) {
      storage.setItem(sessionKey, text);
      expect(loadSession()).toBeNull();
      expect(storage.getItem(sessionKey)).toBe(text);
      storage.clear();
    }
    // An invalid local record does not hide a valid one in session storage.
    localStorage.setItem(sessionKey, text);
    sessionStorage.setItem(sessionKey, record());
    expect(loadSession()).toMatchObject({ token: 'tok', persist: false });
  });

  it('is saved in one storage only, replacing any copy in the other', () => {
    const session = { serverUrl: 'https://api.test', token: 'tok', user: { ...user, emailVerified: false } };
    localStorage.setItem(sessionKey, record({ token: 'old' }));
    saveSession(session as never, false);
    expect(localStorage.getItem(sessionKey)).toBeNull();
    expect(JSON.parse(sessionStorage.getItem(sessionKey)!)).toEqual(session);
    saveSession(session as never, true);
    expect(sessionStorage.getItem(sessionKey)).toBeNull();
    expect(localStorage.getItem(sessionKey)).not.toBeNull();
    clearSession();
    expect(localStorage.length + sessionStorage.length).toBe(0);
  });

  it('tells its watchers of each save and clear, once, with the storage already written', () => {
    const seen: (string | null)[] = [];
    const stop = watchSession(() => seen.push(loadSession()?.token ?? null));
    saveSession({ serverUrl: 'https://api.test', token: 'one', user } as never, true);
    saveSession({ serverUrl: 'https://api.test', token: 'two', user } as never, false);
    clearSession();
    removeLegacyKeys();
    stop();
    saveSession({ serverUrl: 'https://api.test', token: 'three', user } as never, true);
    expect(seen).toEqual(['one', 'two', null]);
  });

  it('removes the legacy keys from both storages and leaves everything else', () => {
    for (const storage of [localStorage, sessionStorage]) {
      storage.setItem('qvx.accounts.v1', '[]');
      storage.setItem('qvx.session.v1', '{}');
      storage.setItem('qm-lang', 'en');
    }
    removeLegacyKeys();
    for (const storage of [localStorage, sessionStorage]) {
      expect(Object.keys({ ...storage })).toEqual(['qm-lang']);
    }
  });

  it.each([
    { why: 'the issuing server gets user and token', base: 'https://api.test', found: true },
    { why: 'trailing slashes name the same server', base: 'https://api.test//', found: true },
    // Regression: the token of one server used to be handed out for any other.
    { why: 'another server gets neither user nor token', base: 'https://other.test', found: false },
  ])('storedUser and sessionToken: $why', ({ base, found }) => {
    localStorage.setItem(sessionKey, record());
    expect(storedUser(base)?.id ?? null).toBe(found ? 'u1' : null);
    expect(sessionToken(base)).toBe(found ? 'tok' : null);
  });

  it('gives no user and no token without a valid session', () => {
    localStorage.setItem(sessionKey, record({ user: {} }));
    expect(storedUser('https://api.test')).toBeNull();
    expect(sessionToken('https://api.test')).toBeNull();
  });
});

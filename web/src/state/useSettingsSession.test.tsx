import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearSession, loadSession, saveSession, type AccountUser } from '../account';
import { readAccountUser } from '../records/readAccountUser';
import type { Settings } from '../records/types';
import { deferred } from '../test/deferred';
import { fakeBackend, type Answers } from '../test/fakeBackend';
import { fakeFetch, type FakeAnswer } from '../test/fakeFetch';
import { cleanup, renderHook } from '../test/render';
import { useSettingsSession, type SettingsSession } from './useSettingsSession';

const A = 'https://a.test';
const B = 'https://b.test';
const stored = { id: 'u1', username: 'stored' } as AccountUser;
const fresh = readAccountUser({ id: 'u1', username: 'fresh' })!;
const settingsOf = (serverUrl: string) => ({ serverUrl, installDir: '/games', autoUpdate: true });

let answers: Answers;
let log: string[];

beforeEach(() => {
  answers = {};
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  localStorage.clear();
  sessionStorage.clear();
});

function start() {
  const backend = fakeBackend(settingsOf(A), answers);
  const hook = renderHook(() => useSettingsSession(backend));
  log = backend.log;
  return { now: (): SettingsSession => hook.result.current, unmount: hook.unmount };
}

const settle = () => act(async () => {});
const storeSession = (serverUrl: string) => saveSession({ serverUrl, token: 'tok', user: stored }, true);

describe('settings load', () => {
  it('shows the failure text, and the retry asks again and recovers', async () => {
    fakeFetch({ '/api/auth/me': { status: 200, body: { user: fresh } } });
    answers.getSettings = () => Promise.reject('settings.json is unreadable');
    const p = start();
    await settle();
    expect(p.now().settings).toBeNull();
    expect(p.now().settingsError).toBe('settings.json is unreadable');

    answers.getSettings = async () => settingsOf(A);
    act(() => p.now().retrySettings());
    expect(p.now().settingsError).toBe('');
    await settle();
    expect(p.now().settings).toEqual(settingsOf(A));
    expect(log.filter((entry) => entry === 'get_settings')).toHaveLength(2);
  });

  it('applies only the newest of overlapping loads', async () => {
    const first = deferred<Settings>();
    const second = deferred<Settings>();
    const pending = [first, second];
    answers.getSettings = () => pending.shift()!.promise;
    const p = start();
    act(() => p.now().retrySettings());
    await act(async () => second.resolve(settingsOf(B)));
    await act(async () => first.reject('late failure'));
    expect(p.now().settings).toEqual(settingsOf(B));
    expect(p.now().settingsError).toBe('');
  });
});

describe('session of the settings server', () => {
  it.each<{ why: string; me: FakeAnswer; account: string | null; notice: string; kept: boolean }>([
    { why: 'a fresh record signs in with it', me: { status: 200, body: { user: fresh } }, account: 'fresh', notice: '', kept: true },
    { why: 'a 401 ends the session', me: { status: 401, body: {} }, account: null, notice: 'Your session ended. Please sign in again.', kept: false },
    { why: '"offline" keeps the stored user signed in', me: { network: true }, account: 'stored', notice: '', kept: true },
    { why: 'a 503 keeps the stored user signed in', me: { status: 503, body: {} }, account: 'stored', notice: '', kept: true },
  ])('$why', async ({ me, account, notice, kept }) => {
    storeSession(A);
    fakeFetch({ '/api/auth/me': me });
    answers.getSettings = async () => settingsOf(A);
    const p = start();
    await settle();
    await settle();
    expect(p.now().sessionAnswered).toBe(true);
    expect(p.now().account?.username ?? null).toBe(account);
    expect(p.now().notice).toBe(notice);
    expect(loadSession() !== null).toBe(kept);
  });

  it.each([
    { why: "a session stored for the settings' server signs its user in", change: () => saveSession({ serverUrl: A, token: 't', user: fresh }, true), account: 'fresh' },
    { why: 'a session stored for another server signs nobody in', change: () => saveSession({ serverUrl: B, token: 't', user: fresh }, true), account: null },
    { why: 'a cleared session signs the user out', change: clearSession, account: null },
  ])('follows the stored session: $why', async ({ change, account }) => {
    storeSession(A);
    fakeFetch({ '/api/auth/me': { hang: true } });
    answers.getSettings = async () => settingsOf(A);
    const p = start();
    await settle();
    act(change);
    expect(p.now().account?.username ?? null).toBe(account);
  });

  it('shows the stored user at once, before the check answers', async () => {
    storeSession(A);
    fakeFetch({ '/api/auth/me': { hang: true } });
    answers.getSettings = async () => settingsOf(A);
    const p = start();
    await settle();
    expect(p.now().account?.username).toBe('stored');
    expect(p.now().sessionAnswered).toBe(false);
  });

  it('drops a late answer for an address no longer in use', async () => {
    storeSession(A);
    fakeFetch({ '/api/auth/me': { status: 401, body: {} } });
    const late = deferred<Response>();
    // The check for A is held back; it answers 401 only after the address moved to B.
    vi.mocked(fetch).mockImplementationOnce(() => late.promise);
    answers.getSettings = async () => settingsOf(A);
    const p = start();
    await settle();
    act(() => p.now().replaceSettings(settingsOf(B)));
    await settle();
    expect(p.now().account).toBeNull();
    await act(async () => late.resolve(new Response('{}', { status: 401 })));
    await settle();
    expect(p.now().notice).toBe('');
    expect(p.now().account).toBeNull();
  });

  it('sign-in clears the notice; sign-out forgets the stored session', async () => {
    storeSession(A);
    fakeFetch({ '/api/auth/me': { status: 401, body: {} }, '/api/auth/logout': { status: 204 } });
    answers.getSettings = async () => settingsOf(A);
    const p = start();
    await settle();
    await settle();
    // The gate's sign-in: the account client stores the session, then the gate says so.
    act(() => {
      saveSession({ serverUrl: A, token: 'tok2', user: fresh }, true);
      p.now().signedIn();
    });
    expect([p.now().account, p.now().notice]).toEqual([fresh, '']);
    act(() => storeSession(A));
    act(() => p.now().signOut());
    expect(p.now().account).toBeNull();
    expect(loadSession()).toBeNull();
  });
});

import { act, useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { saveSession, type AccountUser } from '../account';
import { deferred } from '../test/deferred';
import { fakeFetch, type FakeAnswer } from '../test/fakeFetch';
import { cleanup, renderHook } from '../test/render';
import { testGame } from '../test/testRecords';
import { useOwnership, type OwnershipInputs, type OwnershipState } from './useOwnership';

const A = 'https://a.test';
const owns = (...owned: string[]): FakeAnswer => ({ status: 200, body: { admin: true, owned } });
const body = (...owned: string[]) => new Response(JSON.stringify({ admin: false, owned }), { status: 200 });

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  localStorage.clear();
  sessionStorage.clear();
});

function signIn(serverUrl = A) {
  saveSession({ serverUrl, token: 'tok', user: { id: 'u1', username: 'player' } as AccountUser }, true);
}

function start(initial: OwnershipInputs) {
  let change!: (next: Partial<OwnershipInputs>) => void;
  const hook = renderHook(() => {
    const [inputs, setInputs] = useState(initial);
    change = (next) => setInputs((prev) => ({ ...prev, ...next }));
    return useOwnership(inputs);
  });
  return {
    now: (): OwnershipState => hook.result.current,
    change: (next: Partial<OwnershipInputs>) => act(() => change(next)),
  };
}

const settle = () => act(async () => {});
const signedIn: OwnershipInputs = { serverUrl: A, accountId: 'u1', games: [] };
const ownedIds = (s: OwnershipState) => (s.owned ? [...s.owned.keys()] : null);

describe('ownership answers', () => {
  it.each<{ why: string; second: FakeAnswer; owned: string[] | null; admin: boolean }>([
    { why: 'a list replaces the previous one', second: { status: 200, body: { admin: false, owned: ['c'] } }, owned: ['c'], admin: false },
    { why: 'a 401 makes ownership unknown', second: { status: 401, body: {} }, owned: null, admin: true },
    { why: 'a 503 keeps what was known', second: { status: 503, body: {} }, owned: ['a', 'b'], admin: true },
    { why: 'a network failure keeps what was known', second: { network: true }, owned: ['a', 'b'], admin: true },
  ])('$why', async ({ second, owned, admin }) => {
    signIn();
    fakeFetch({ '/api/me/games': [owns('a', 'b'), second] });
    const p = start(signedIn);
    await settle();
    expect(ownedIds(p.now())).toEqual(['a', 'b']);
    // A new game list asks again.
    p.change({ games: [testGame('a')] });
    await settle();
    expect([ownedIds(p.now()), p.now().admin]).toEqual([owned, admin]);
  });

  it.each([
    { why: 'no server address', inputs: { ...signedIn, serverUrl: '' }, stored: A },
    { why: 'no stored token for this server', inputs: signedIn, stored: 'https://other.test' },
  ])('asks nothing with $why', async ({ inputs, stored }) => {
    signIn(stored);
    const server = fakeFetch({ '/api/me/games': owns('a') });
    const p = start(inputs);
    await settle();
    act(() => p.now().reload());
    await settle();
    expect(server.sent).toHaveLength(0);
    expect(p.now().owned).toBeNull();
  });
});

describe('the first answer for the account signed in', () => {
  it.each<{ why: string; answer: FakeAnswer; owned: string[] | null }>([
    { why: 'a list', answer: owns('a'), owned: ['a'] },
    { why: 'a failure, which leaves ownership unknown', answer: { status: 503, body: {} }, owned: null },
    { why: 'a network failure', answer: { network: true }, owned: null },
  ])('is $why', async ({ answer, owned }) => {
    signIn();
    fakeFetch({ '/api/me/games': answer });
    const held = deferred<void>();
    const inner = vi.mocked(fetch).getMockImplementation()!;
    vi.mocked(fetch).mockImplementation(async (...args) => {
      await held.promise;
      return inner(...args);
    });
    const p = start(signedIn);
    await settle();
    expect([p.now().answered, p.now().owned]).toEqual([false, null]);
    await act(async () => held.resolve());
    expect([p.now().answered, ownedIds(p.now())]).toEqual([true, owned]);
  });

  it('is awaited again for the next account, whose ownership starts unknown', async () => {
    signIn();
    fakeFetch({ '/api/me/games': owns('a') });
    const p = start(signedIn);
    await settle();
    expect([p.now().answered, ownedIds(p.now())]).toEqual([true, ['a']]);
    const next = deferred<Response>();
    vi.mocked(fetch).mockImplementationOnce(() => next.promise);
    p.change({ accountId: 'u2' });
    expect([p.now().answered, p.now().owned, p.now().admin]).toEqual([false, null, false]);
    await act(async () => next.resolve(body('b')));
    expect([p.now().answered, ownedIds(p.now())]).toEqual([true, ['b']]);
  });
});

describe('stale ownership answers', () => {
  it('signing out forgets ownership at once and drops the old account\'s late answer', async () => {
    signIn();
    fakeFetch({ '/api/me/games': owns('a') });
    const p = start(signedIn);
    await settle();
    const late = deferred<Response>();
    vi.mocked(fetch).mockImplementationOnce(() => late.promise);
    act(() => p.now().reload());
    p.change({ accountId: null });
    expect([p.now().owned, p.now().admin]).toEqual([null, false]);
    await act(async () => late.resolve(body('a', 'b')));
    expect([p.now().owned, p.now().admin]).toEqual([null, false]);
  });

  it('drops an answer older than one already applied', async () => {
    signIn();
    const older = deferred<Response>();
    fakeFetch({ '/api/me/games': { status: 200, body: { admin: false, owned: ['new'] } } });
    vi.mocked(fetch).mockImplementationOnce(() => older.promise);
    const p = start(signedIn);
    act(() => p.now().reload());
    await settle();
    expect(ownedIds(p.now())).toEqual(['new']);
    await act(async () => older.resolve(body('old')));
    expect(ownedIds(p.now())).toEqual(['new']);
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeFetch, type FakeAnswer } from '../test/fakeFetch';
import { ApiError } from './ApiError';
import { startDeviceSignIn } from './deviceSignIn';
import { loadSession, saveSession } from './storedSession';

const BASE = 'https://api.test';
const T0 = Date.UTC(2026, 11, 17, 10, 0, 0);
const start = (over: object = {}): FakeAnswer => ({
  status: 200,
  body: { deviceCode: 'dev', userCode: 'ABCD-EFGH', verificationUrlComplete: 'https://site.test/device?code=ABCD-EFGH', expiresIn: 600, interval: 5, ...over },
});
const pending: FakeAnswer = { status: 200, body: { status: 'pending' } };
const approved: FakeAnswer = { status: 200, body: { status: 'approved', token: 'tok', user: { id: 'u9', username: 'wanderer' } } };

beforeEach(() => {
  vi.useFakeTimers({ now: T0 });
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  localStorage.clear();
  sessionStorage.clear();
});

// The failure a promise ends with.
const rejection = (promise: Promise<unknown>) =>
  promise.then(
    () => {
      throw new Error('expected a failure');
    },
    (error: unknown) => error as ApiError,
  );

// Starts a device sign-in against the scripted polls and runs the clock for `ms`; gives the
// seconds after the start answer at which each poll went out, and how `result` settled.
async function run(startAnswer: FakeAnswer, polls: FakeAnswer[], ms: number) {
  const server = fakeFetch({ '/api/auth/device/start': startAnswer, '/api/auth/device/poll': polls });
  const handle = await startDeviceSignIn(BASE, 'google');
  let settled: { user?: unknown; error?: ApiError } | null = null;
  handle.result.then((user) => (settled = { user }), (error: ApiError) => (settled = { error }));
  await vi.advanceTimersByTimeAsync(ms);
  const pollSeconds = server.times.slice(1).map((t) => (t - T0) / 1000);
  return { server, handle, pollSeconds, settled: settled as { user?: unknown; error?: ApiError } | null };
}

describe('device sign-in', () => {
  it('hands back the code, the address and the deadline at once, and sends the provider', async () => {
    const { server, handle } = await run(start(), [pending], 0);
    expect([handle.userCode, handle.url, handle.expiresAt]).toEqual(['ABCD-EFGH', 'https://site.test/device?code=ABCD-EFGH', T0 + 600_000]);
    expect(server.sent[0]!.body).toEqual({ provider: 'google' });
    expect(server.times).toHaveLength(1); // never a poll at once
  });

  it.each([
    { why: 'interval 5 polls 5, 10 and 15 s after the start', startOver: {}, polls: [pending], ms: 15_000, at: [5, 10, 15] },
    { why: 'slow_down adds a second to every later wait', startOver: {}, polls: [{ status: 200, body: { status: 'slow_down' } }, pending], ms: 17_000, at: [5, 11, 17] },
    { why: 'a network failure doubles the wait to 10 s and further ones keep it there', startOver: {}, polls: [{ network: true }, { network: true }, pending], ms: 35_000, at: [5, 15, 25, 35] },
    { why: '429 is waited out like a network failure', startOver: {}, polls: [{ status: 429 }, pending], ms: 25_000, at: [5, 15, 25] },
    { why: '503 is waited out like a network failure', startOver: {}, polls: [{ status: 503 }, pending], ms: 25_000, at: [5, 15, 25] },
    { why: 'a successful poll does not reset a longer wait', startOver: { interval: 2 }, polls: [{ status: 500 }, pending, pending], ms: 10_000, at: [2, 6, 10] },
    { why: 'the 10 s cap applies even below a longer server interval', startOver: { interval: 8 }, polls: [{ status: 502 }, pending], ms: 28_000, at: [8, 18, 28] },
    { why: 'interval 0 polls after 1 s', startOver: { interval: 0 }, polls: [pending], ms: 3_000, at: [1, 2, 3] },
    // Regression: a missing or non-numeric interval made every wait NaN, so polls ran back to back.
    { why: 'a missing interval counts as 5 s', startOver: { interval: undefined }, polls: [pending], ms: 10_000, at: [5, 10] },
    { why: 'a non-numeric interval counts as 5 s', startOver: { interval: 'soon' }, polls: [pending], ms: 10_000, at: [5, 10] },
  ])('waits: $why', async ({ startOver, polls, ms, at }) => {
    const { pollSeconds, settled } = await run(start(startOver), polls as FakeAnswer[], ms);
    expect(pollSeconds).toEqual(at);
    expect(settled).toBeNull();
  });

  it('approval stores the session in local storage and resolves with the user', async () => {
    saveSession({ serverUrl: BASE, token: 'old', user: { id: 'u1' } as never }, false);
    const { settled, server } = await run(start(), [pending, approved], 10_000);
    expect(settled).toEqual({ user: expect.objectContaining({ id: 'u9' }) });
    expect(loadSession()).toMatchObject({ serverUrl: BASE, token: 'tok', persist: true });
    expect(server.sent[1]!.body).toEqual({ deviceCode: 'dev' });
  });

  it.each([
    { why: 'denied', polls: [{ status: 200, body: { status: 'denied' } }], message: 'Sign-in was cancelled in the browser.', code: 'denied', status: 0 },
    { why: 'expired', polls: [{ status: 200, body: { status: 'expired' } }], message: 'The sign-in code expired. Try again.', code: 'expired', status: 0 },
    { why: '400 rejects with the server error', polls: [{ status: 400, body: { error: { code: 'invalid_device_code', message: 'Unknown code.' } } }], message: 'Unknown code.', code: 'invalid_device_code', status: 400 },
    { why: '401 rejects at once', polls: [{ status: 401 }], message: 'The server answered with 401.', code: 'http_401', status: 401 },
    // Regression: an approval without a token and a user used to be stored as a session.
    { why: 'an approval without a token', polls: [{ status: 200, body: { status: 'approved', user: { id: 'u9' } } }], message: 'The server answered with 200.', code: 'bad_answer', status: 200 },
  ])('ends on $why, storing nothing', async ({ why: _why, polls, ...expected }) => {
    const { settled, pollSeconds } = await run(start(), polls as FakeAnswer[], 20_000);
    const { message, code, status } = settled!.error!;
    expect({ message, code, status }).toEqual(expected);
    expect(pollSeconds).toEqual([5]);
    expect(loadSession()).toBeNull();
  });

  it('gives "expired" once the deadline has passed, without polling after it', async () => {
    const { settled, pollSeconds } = await run(start({ expiresIn: 12 }), [pending], 30_000);
    expect(pollSeconds).toEqual([5, 10, 15]); // the wait that began before the deadline still ends in a poll
    expect(settled!.error!.code).toBe('expired');
  });

  it('cancel during a wait stops without another poll', async () => {
    const { handle, server } = await run(start(), [pending], 6_000);
    handle.cancel();
    await vi.advanceTimersByTimeAsync(30_000);
    const error = await rejection(handle.result);
    expect([error.message, error.code]).toEqual(['Cancelled.', 'cancelled']);
    expect(server.times.length).toBe(2);
  });

  // Regression: a poll answered after cancel used to store its session, possibly over one
  // made since under another account.
  it.each([
    { why: 'an approval', answer: approved },
    { why: 'a refusal', answer: { status: 400 } as FakeAnswer },
  ])('a poll in flight when cancel comes ends "cancelled" on $why and stores nothing', async ({ answer }) => {
    let release!: () => void;
    const gate = new Promise<void>((resolve) => (release = resolve));
    const server = fakeFetch({ '/api/auth/device/start': start() });
    const realFetch = globalThis.fetch;
    vi.stubGlobal('fetch', async (...args: Parameters<typeof fetch>) => {
      if (String(args[0]).endsWith('/poll')) await gate;
      server.answer('/api/auth/device/poll', answer);
      return realFetch(...args);
    });
    const handle = await startDeviceSignIn(BASE, null);
    await vi.advanceTimersByTimeAsync(5_000);
    handle.cancel();
    saveSession({ serverUrl: BASE, token: 'other', user: { id: 'u2' } as never }, true);
    release();
    const error = await rejection(handle.result);
    expect(error.code).toBe('cancelled');
    expect(loadSession()?.token).toBe('other');
  });

  it.each([
    { why: 'no user code', over: { userCode: 7 } },
    { why: 'no address to open', over: { verificationUrlComplete: { href: 'x' } } },
  ])('a start answer with $why fails like an answer without a token', async ({ over }) => {
    fakeFetch({ '/api/auth/device/start': start(over) });
    const error = await rejection(startDeviceSignIn(BASE));
    expect([error.code, error.status, error.message]).toEqual(['bad_answer', 200, 'The server answered with 200.']);
  });

  it('a failing start rejects the call itself', async () => {
    fakeFetch({ '/api/auth/device/start': { status: 503 } });
    expect((await rejection(startDeviceSignIn(BASE))).code).toBe('http_503');
  });
});

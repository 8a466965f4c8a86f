import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SyncProgress } from '../records/types';
import { fakeBackend, type FakeBackend } from '../test/fakeBackend';
import { cleanup, renderHook } from '../test/render';
import { testGame, testInstalled, testReport as report } from '../test/testRecords';
import { useProgress, type Progress } from './useProgress';

const NOW = 1_800_000_000_000;

let backend: FakeBackend;
let sent: string[];
let installedLoads: boolean[];

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
  backend = fakeBackend({ serverUrl: '', installDir: '', autoUpdate: false });
  sent = [];
  installedLoads = [];
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function start() {
  const hook = renderHook(() =>
    useProgress({
      backend,
      games: [testGame('a', { title: 'Alpha' })],
      installed: new Map([['b', testInstalled('b')]]),
      reloadInstalled: async () => {
        sent.push('installed load');
        if (!(installedLoads.shift() ?? true)) throw 'get_installed failed';
      },
      toast: (text) => sent.push(`toast ${text}`),
      onNotOwned: () => sent.push('ownership load'),
      onSignedOut: () => sent.push('signed out'),
    }),
  );
  return { now: (): Progress => hook.result.current, unmount: hook.unmount };
}

const settle = () => act(async () => {});
const installedOutcome = { kind: 'installed', version: '1.0.3', changed: 3, bytes: 10 } as const;
const emit = (...reports: SyncProgress[]) =>
  act(async () => reports.forEach((r) => backend.emit(r)));

describe('progress reports', () => {
  it('keeps every report that arrives between two renders, each replacing its entry whole', async () => {
    const p = start();
    await settle();
    act(() => p.now().operations.markQueued('a', true));
    await emit(report('a', 'preparing'), report('b', 'downloading', { doneBytes: 4, totalBytes: 8 }), report('a', 'downloading'));
    expect([...p.now().progress.values()]).toEqual([report('a', 'downloading', { code: null, outcome: null }), report('b', 'downloading', { doneBytes: 4, totalBytes: 8, code: null, outcome: null })]);
  });

  it.each([
    { why: 'a server game takes its title', gameId: 'a', text: 'Alpha is installed. Ready to play.' },
    { why: 'an installed-only game takes its installed title', gameId: 'b', text: 'Installed b is installed. Ready to play.' },
    { why: 'a game known nowhere takes its id', gameId: 'zz', text: 'zz is installed. Ready to play.' },
  ])('completes a sync: $why', async ({ gameId, text }) => {
    const p = start();
    await settle();
    await emit(report(gameId, 'downloading'), report(gameId, 'done', { outcome: installedOutcome }));
    await settle();
    expect(p.now().progress.size).toBe(0);
    expect(p.now().completed).toEqual([{ gameId, message: text, at: NOW }]);
    expect(sent).toEqual(['installed load', `toast ${text}`]);
  });

  it('shows no completion toast when the installed list fails to load', async () => {
    installedLoads = [false];
    const p = start();
    await settle();
    await emit(report('a', 'done', { outcome: installedOutcome }));
    await settle();
    expect(p.now().completed).toHaveLength(1);
    expect(sent).toEqual(['installed load']);
  });

  it('keeps twelve completions, newest first and one per game', async () => {
    const p = start();
    await settle();
    for (let i = 1; i <= 12; i++) await emit(report(`g${i}`, 'done'));
    await emit(report('g5', 'done', { message: 'again' }));
    await emit(report('g13', 'done'));
    const ids = p.now().completed.map((c) => c.gameId);
    // g5 moved to the front once; the thirteenth game pushed out the oldest, g1.
    expect(ids).toEqual(['g13', 'g5', 'g12', 'g11', 'g10', 'g9', 'g8', 'g7', 'g6', 'g4', 'g3', 'g2']);
    expect(p.now().completed[1]?.message).toBe('again');
  });

  it.each([
    {
      why: 'a cancelled report removes even a page-made entry',
      reports: [report('a', 'cancelled')],
      after: [],
      sent: [],
    },
    {
      why: 'not owned keeps the error, toasts and reloads ownership',
      reports: [report('a', 'error', { code: 'not_owned', message: 'Forbidden' })],
      after: ['a error'],
      sent: ["toast You don't own this game yet. Buy it on the Quillmarsh website to download it.", 'ownership load'],
    },
    {
      why: 'signed out ends the session and leaves the map alone',
      reports: [report('a', 'error', { code: 'signed_out' })],
      after: ['a error'],
      sent: ['signed out'],
    },
    {
      why: 'a report without a known phase is dropped',
      reports: [{ ...report('a', 'error'), phase: 'exploded' } as unknown as SyncProgress],
      after: ['a queued'],
      sent: [],
    },
  ])('$why', async (row) => {
    const p = start();
    await settle();
    act(() => p.now().operations.markQueued('a', false));
    await emit(...row.reports);
    expect([...p.now().progress.values()].map((e) => `${e.gameId} ${e.phase}`)).toEqual(row.after);
    expect(sent).toEqual(row.sent);
  });

  it('ends the subscription when taken down before it answered', async () => {
    const p = start();
    p.unmount();
    await settle();
    expect(backend.log).toEqual(['listen sync-progress', 'unlisten sync-progress']);
  });
});

describe('the speed sampler', () => {
  const tick = () => act(() => vi.advanceTimersByTime(1_000));

  it('samples the first active download each second and restarts for another game', async () => {
    const p = start();
    await settle();
    await emit(report('a', 'paused', { speedBps: 1 }), report('b', 'downloading', { speedBps: 100 }));
    await tick();
    await emit(report('b', 'downloading', { speedBps: 200 }));
    await act(() => vi.advanceTimersByTime(999));
    expect(p.now().speedHistory).toEqual([100]);
    await act(() => vi.advanceTimersByTime(1));
    expect(p.now().speedHistory).toEqual([100, 200]);
    await emit(report('b', 'done'), report('c', 'installing', { speedBps: 7 }));
    await tick();
    expect(p.now().speedHistory).toEqual([7]);
    // With nothing active the history stays as it was.
    await emit(report('c', 'paused'));
    await tick();
    expect(p.now().speedHistory).toEqual([7]);
  });

  it('keeps the last 90 samples', async () => {
    const p = start();
    await settle();
    for (let i = 1; i <= 92; i++) {
      await emit(report('a', 'downloading', { speedBps: i }));
      await tick();
    }
    expect(p.now().speedHistory).toHaveLength(90);
    expect(p.now().speedHistory[0]).toBe(3);
    expect(p.now().speedHistory.at(-1)).toBe(92);
  });
});

import { describe, expect, it } from 'vitest';
import { testEntry, testGame, testInstalled, testLibrary } from '../test/testRecords';
import { gameState, hasUpdate, isActivePhase, isOwned } from './gameState';
import type { ProgressEntry } from './types';

describe('isActivePhase', () => {
  it.each<{ phase: ProgressEntry['phase']; active: boolean }>([
    { phase: 'preparing', active: true },
    { phase: 'downloading', active: true },
    { phase: 'installing', active: true },
    { phase: 'queued', active: false },
    { phase: 'paused', active: false },
    { phase: 'error', active: false },
    { phase: 'done', active: false },
    { phase: 'cancelled', active: false },
  ])('$phase: $active', ({ phase, active }) => {
    expect(isActivePhase(testEntry(phase))).toBe(active);
  });
});

describe('isOwned', () => {
  it.each([
    { owned: null, id: 'a', result: true, why: 'unknown ownership counts every game as owned' },
    { owned: new Map([['a', true as const]]), id: 'a', result: true, why: 'listed' },
    { owned: new Map([['a', true as const]]), id: 'b', result: false, why: 'not listed' },
    { owned: new Map<string, true>(), id: 'constructor', result: false, why: 'a plain object would answer this name' },
  ])('$id: $why', ({ owned, id, result }) => {
    expect(isOwned(testLibrary({ owned }), id)).toBe(result);
  });
});

describe('gameState', () => {
  const game = testGame('g', { latestVersion: '1.0.3' });

  it.each([
    { installed: testInstalled('g'), entry: testEntry('queued'), state: 'queued', why: 'a queued entry wins over an installed record' },
    { installed: undefined, entry: testEntry('preparing'), state: 'busy', why: 'preparing is active' },
    { installed: testInstalled('g', '1.0.1'), entry: testEntry('downloading'), state: 'busy', why: 'an update in progress' },
    { installed: undefined, entry: testEntry('installing'), state: 'busy', why: 'installing is active' },
    { installed: testInstalled('g'), entry: testEntry('paused'), state: 'paused', why: 'a paused entry wins over an up-to-date install' },
    { installed: testInstalled('g'), entry: testEntry('error'), state: 'error', why: 'a failed repair' },
    { installed: testInstalled('g'), entry: testEntry('done'), state: 'ready', why: 'a done entry says nothing of its own' },
    { installed: testInstalled('g'), entry: undefined, state: 'ready', why: 'installed at the latest version' },
    { installed: testInstalled('g', '1.0.1'), entry: undefined, state: 'update', why: 'installed at an older version' },
    { installed: undefined, entry: testEntry('cancelled'), state: 'available', why: 'a cancelled entry is no state' },
    { installed: undefined, entry: undefined, state: 'available', why: 'neither entry nor record' },
  ])('$state: $why', ({ installed, entry, state }) => {
    expect(gameState(game, installed, entry)).toBe(state);
  });
});

describe('hasUpdate', () => {
  const game = testGame('g', { latestVersion: '1.0.3' });

  it.each([
    { installed: [testInstalled('g', '1.0.1')], progress: [], result: true, why: 'an older version installed' },
    { installed: [testInstalled('g')], progress: [], result: false, why: 'up to date' },
    {
      installed: [testInstalled('g', '1.0.1')],
      progress: [testEntry('downloading', { gameId: 'g' })],
      result: false,
      why: 'the update is already running',
    },
    { installed: [], progress: [], result: false, why: 'not installed' },
  ])('$result: $why', ({ installed, progress, result }) => {
    const library = testLibrary({
      installed: new Map(installed.map((record) => [record.gameId, record])),
      progress: new Map(progress.map((entry) => [entry.gameId, entry])),
    });
    expect(hasUpdate(game, library)).toBe(result);
  });
});

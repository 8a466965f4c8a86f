import { describe, expect, it } from 'vitest';
import { testEntry } from '../test/testRecords';
import { queuedInOrder } from './queueOrder';
import type { ProgressEntry } from './types';

const map = (entries: ProgressEntry[]) => new Map(entries.map((entry) => [entry.gameId, entry]));

describe('queuedInOrder', () => {
  it.each([
    {
      why: 'the earliest queued first, whatever the map order',
      entries: [testEntry('queued', { gameId: 'b', queuedAt: 20 }), testEntry('queued', { gameId: 'a', queuedAt: 10 })],
      order: ['a', 'b'],
    },
    {
      why: 'a missing time counts as 0',
      entries: [testEntry('queued', { gameId: 'b', queuedAt: 1 }), testEntry('queued', { gameId: 'a' })],
      order: ['a', 'b'],
    },
    {
      why: 'equal times keep the map order',
      entries: [
        testEntry('queued', { gameId: 'c', queuedAt: 5 }),
        testEntry('queued', { gameId: 'a', queuedAt: 5 }),
        testEntry('queued', { gameId: 'b', queuedAt: 5 }),
      ],
      order: ['c', 'a', 'b'],
    },
    {
      why: 'only queued entries',
      entries: [
        testEntry('paused', { gameId: 'p', queuedAt: 0 }),
        testEntry('downloading', { gameId: 'd' }),
        testEntry('queued', { gameId: 'q', queuedAt: 9 }),
      ],
      order: ['q'],
    },
  ])('$why', ({ entries, order }) => {
    expect(queuedInOrder(map(entries)).map((entry) => entry.gameId)).toEqual(order);
  });
});

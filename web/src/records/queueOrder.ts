import type { ProgressEntry } from './types';

// The order in which waiting games start: the longest-waiting first, an entry without a
// time counting as queued at 0. Equal times compare equal, so a stable sort and a strict
// "earlier than" both keep the map's order.
export function byQueuedAt(a: ProgressEntry, b: ProgressEntry): number {
  return (a.queuedAt ?? 0) - (b.queuedAt ?? 0);
}

// The queued entries in the order the queue will start them.
export function queuedInOrder(progress: ReadonlyMap<string, ProgressEntry>): ProgressEntry[] {
  return [...progress.values()].filter((entry) => entry.phase === 'queued').sort(byQueuedAt);
}

import type { Dispatch, SetStateAction } from 'react';
import { dequeueEntry, enqueueEntry, removeEntry, startEntry, type ProgressMap } from './queueRules';

/** What the download queue may do to the progress map. The map's owner makes these from its
 *  setter; each change is made from the latest map, so none overwrites another. */
export interface ProgressOperations {
  // A queue entry, unless the game is already queued or active.
  markQueued(gameId: string, verify: boolean): void;
  // The page-made "preparing" entry that marks the game active before the native side reports.
  markStarting(gameId: string): void;
  // Out of the queue: removed, or paused when bytes are on disk.
  dequeue(gameId: string): void;
  dropEntry(gameId: string): void;
}

export function progressOperations(set: Dispatch<SetStateAction<ProgressMap>>): ProgressOperations {
  return {
    markQueued: (gameId, verify) => {
      const now = Date.now();
      set((prev) => enqueueEntry(prev, gameId, verify, now));
    },
    markStarting: (gameId) => set((prev) => startEntry(prev, gameId)),
    dequeue: (gameId) => set((prev) => dequeueEntry(prev, gameId)),
    dropEntry: (gameId) => set((prev) => removeEntry(prev, gameId)),
  };
}

import { useEffect, useMemo, useState, type Dispatch, type SetStateAction } from 'react';
import type { Backend, Unsubscribe } from '../bridge/Backend';
import { translate } from '../i18n';
import { readProgress } from '../records/readProgress';
import { completionText } from '../records/statusText';
import type { CompletionEntry, Game, InstalledGame } from '../records/types';
import { addCompletion, applyProgress, sampleSpeed, type SpeedHistory } from './progressEvents';
import { dequeueEntry, enqueueEntry, removeEntry, startEntry, titleOf, type ProgressMap } from './queueRules';
import { useLatest } from './useLatest';

export const speedSampleMs = 1_000;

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

// Exported for the queue's own tests, which keep a map of their own.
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

export interface ProgressInputs {
  backend: Pick<Backend, 'onProgress'>;
  games: readonly Game[];
  installed: ReadonlyMap<string, InstalledGame>;
  // The installed load; rejects when it failed.
  reloadInstalled(): Promise<void>;
  toast(text: string): void;
  // The ownership load.
  onNotOwned(): void;
  // Ends the session on the page; the progress map and the queue stay as they are.
  onSignedOut(): void;
}

export interface Progress {
  progress: ProgressMap;
  // The queue's changes to the map, each made from its latest value.
  operations: ProgressOperations;
  completed: CompletionEntry[];
  speedHistory: number[];
}

/**
 * The progress map fed by `sync-progress` reports, the completions of finished syncs and the
 * speed history of the active download. Reports are applied in arrival order, each to the
 * latest map, so reports arriving between two renders are all kept.
 */
export function useProgress(inputs: ProgressInputs): Progress {
  const [progress, setProgress] = useState<ProgressMap>(() => new Map());
  const [completed, setCompleted] = useState<CompletionEntry[]>([]);
  const [speed, setSpeed] = useState<SpeedHistory>({ gameId: null, samples: [] });
  const latest = useLatest(inputs);
  const latestProgress = useLatest(progress);
  const operations = useMemo(() => progressOperations(setProgress), []);
  const { backend } = inputs;

  useEffect(() => {
    let live = true;
    let stop: Unsubscribe | null = null;
    backend
      .onProgress((payload) => {
        const report = readProgress(payload);
        if (!live || !report) return;
        setProgress((prev) => applyProgress(prev, report));
        const current = latest.current;
        if (report.phase === 'done') {
          const message = completionText(report, titleOf(report.gameId, current.games, current.installed));
          setCompleted((prev) => addCompletion(prev, { gameId: report.gameId, message, at: Date.now() }));
          // The toast waits for the installed list, so the page already shows what it announces.
          current.reloadInstalled().then(
            () => {
              if (live) latest.current.toast(message);
            },
            () => {},
          );
        }
        if (report.code === 'not_owned') {
          current.toast(translate('app.notOwned'));
          current.onNotOwned();
        } else if (report.code === 'signed_out') {
          current.onSignedOut();
        }
      })
      .then(
        (unsubscribe) => {
          // Taken down before the subscription answered: end it at once.
          if (live) stop = unsubscribe;
          else end(unsubscribe);
        },
        () => {},
      );
    return () => {
      live = false;
      if (stop) end(stop);
    };
  }, [backend, latest]);

  useEffect(() => {
    const timer = window.setInterval(() => setSpeed((prev) => sampleSpeed(prev, latestProgress.current)), speedSampleMs);
    return () => window.clearInterval(timer);
  }, [latestProgress]);

  return { progress, operations, completed, speedHistory: speed.samples };
}

// The shell's unsubscribe answers a promise; its failure leaves nothing to do.
function end(unsubscribe: Unsubscribe): void {
  Promise.resolve()
    .then(unsubscribe)
    .catch(() => {});
}

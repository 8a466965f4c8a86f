import { useEffect, useMemo, useState } from 'react';
import type { Backend, Unsubscribe } from '../bridge/Backend';
import { translate } from '../i18n';
import { readProgress } from '../records/readProgress';
import { completionText } from '../records/statusText';
import type { CompletionEntry, Game, InstalledGame } from '../records/types';
import { addCompletion, applyProgress, sampleSpeed, type SpeedHistory } from './progressEvents';
import { progressOperations, type ProgressOperations } from './progressOperations';
import { titleOf, type ProgressMap } from './queueRules';
import { useLatest } from './useLatest';

export const speedSampleMs = 1_000;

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

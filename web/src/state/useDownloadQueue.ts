import { useCallback, useEffect, useRef, useState } from 'react';
import { sessionToken } from '../account';
import type { Backend } from '../bridge/Backend';
import { errorText } from '../records/errorText';
import { isActivePhase } from '../records/gameState';
import type { Actions, Game, InstalledGame } from '../records/types';
import type { ProgressOperations } from './useProgress';
import { automaticUpdates, nextToStart, outdatedGames, titleOf, type ProgressMap } from './queueRules';
import { useLatest } from './useLatest';
import type { LauncherUpdatePhase } from './useLauncherUpdater';
import type { Overlay } from './useOverlay';

export type QueueBackend = Pick<Backend, 'startSync' | 'pauseSync' | 'cancelSync'>;

export interface QueueInputs {
  backend: QueueBackend;
  // The settings' server address; tokens go only to the server that issued them.
  serverUrl: string;
  autoUpdate: boolean;
  signedIn: boolean;
  catalogueReady: boolean;
  installedLoaded: boolean;
  games: readonly Game[];
  installed: ReadonlyMap<string, InstalledGame>;
  owned: ReadonlyMap<string, true> | null;
  // The signed-in account's first ownership answer (a list or a failure) has arrived. Until
  // then the page queues no update by itself: unknown would count as owned.
  ownershipAnswered: boolean;
  progress: ProgressMap;
  operations: ProgressOperations;
  overlay: Pick<Overlay, 'open' | 'closeFor'>;
  launcherPhase: LauncherUpdatePhase;
  toast(text: string): void;
}

// The queue's share of the pages' actions, and what the root itself drives.
export interface DownloadQueue
  extends Pick<Actions, 'install' | 'repair' | 'updateAll' | 'dequeue' | 'pause' | 'cancel'> {
  enqueue(game: Game, verify: boolean): void;
  confirmCancel(gameId: string): void;
  keepDownload(): void;
  // Pauses every running sync: the launcher's own install is about to restart it.
  pauseActive(): void;
  cancelTarget: string | null;
}

/**
 * The page's own download queue: one sync at a time in enqueue order while someone is
 * signed in, the user's queue actions and the automatic updates.
 * The progress map and the install overlay belong to the caller; the queue changes them only
 * through their operations.
 */
export function useDownloadQueue(inputs: QueueInputs): DownloadQueue {
  const { backend, operations, progress } = inputs;
  const { open: openOverlay, closeFor: closeOverlayFor } = inputs.overlay;
  const latestRef = useLatest(inputs);

  const [target, setCancelTarget] = useState<string | null>(null);
  // The cancel dialog closes by itself once there is nothing left to cancel.
  const targetEntry = target === null ? undefined : progress.get(target);
  const cancelGone = target !== null && (!targetEntry || targetEntry.phase === 'installing');
  if (cancelGone) setCancelTarget(null);
  const cancelTarget = cancelGone ? null : target;
  const autoKeys = useRef(new Set<string>());
  // Repairs not yet finished: a resume or retry of one must check every file again.
  const repairs = useRef(new Set<string>());
  // The game whose start this page asked for and whose "preparing" entry no render shows yet.
  const starting = useRef<string | null>(null);

  const token = useCallback(() => sessionToken(latestRef.current.serverUrl), [latestRef]);

  const enqueue = useCallback(
    (game: Game, verify: boolean) => operations.markQueued(game.id, verify || repairs.current.has(game.id)),
    [operations],
  );

  const install = useCallback(
    (game: Game) => {
      enqueue(game, false);
      const installed = latestRef.current.installed.get(game.id);
      const startedAt = Date.now();
      if (repairs.current.has(game.id)) {
        // Trying an unfinished repair again is still a repair.
        openOverlay({ gameId: game.id, kind: 'repair', startedAt });
      } else if (installed) {
        const kind = installed.version !== game.latestVersion ? 'update' : 'install';
        openOverlay({ gameId: game.id, kind, fromVersion: installed.version, startedAt });
      } else {
        openOverlay({ gameId: game.id, kind: 'install', startedAt });
      }
    },
    [enqueue, latestRef, openOverlay],
  );

  const repair = useCallback(
    (game: Game) => {
      repairs.current.add(game.id);
      enqueue(game, true);
      openOverlay({ gameId: game.id, kind: 'repair', startedAt: Date.now() });
    },
    [enqueue, openOverlay],
  );

  const updateAll = useCallback(() => {
    for (const { game } of outdatedGames(latestRef.current, false)) enqueue(game, false);
  }, [enqueue, latestRef]);

  const dequeue = operations.dequeue;

  const pause = useCallback(
    (gameId: string) => void backend.pauseSync(gameId).catch(() => {}),
    [backend],
  );

  const cancel = useCallback((gameId: string) => setCancelTarget(gameId), []);
  const keepDownload = useCallback(() => setCancelTarget(null), []);

  const confirmCancel = useCallback(
    (gameId: string) => {
      setCancelTarget(null);
      const entry = latestRef.current.progress.get(gameId);
      if (entry) {
        if (entry.phase === 'queued' && entry.doneBytes <= 0) {
          dequeue(gameId);
        } else {
          backend.cancelSync(gameId).catch((error: unknown) => latestRef.current.toast(errorText(error)));
        }
      }
      closeOverlayFor(gameId);
    },
    [backend, dequeue, latestRef, closeOverlayFor],
  );

  const pauseActive = useCallback(() => {
    for (const entry of latestRef.current.progress.values()) if (isActivePhase(entry)) pause(entry.gameId);
  }, [pause, latestRef]);

  // A repair is finished once its game's entry has left the map (done, cancelled, or taken
  // out of the queue before it began).
  useEffect(() => {
    for (const gameId of repairs.current) if (!progress.has(gameId)) repairs.current.delete(gameId);
  }, [progress]);

  // The runner.
  const { signedIn, launcherPhase, games, installed } = inputs;
  useEffect(() => {
    if (starting.current !== null) {
      // Until a render shows the page-made entry, a second pass must not start another game.
      if (progress.get(starting.current)?.phase === 'queued') return;
      starting.current = null;
    }
    const next = nextToStart(progress, { signedIn, launcherPhase });
    if (!next) return;
    const title = titleOf(next.gameId, games, installed);
    starting.current = next.gameId;
    operations.markStarting(next.gameId);
    backend.startSync(next.gameId, title, { token: token(), verify: next.verify }).catch((error: unknown) => {
      operations.dropEntry(next.gameId);
      latestRef.current.toast(errorText(error));
    });
  }, [backend, operations, token, latestRef, signedIn, launcherPhase, progress, games, installed]);

  // Automatic updates.
  const { autoUpdate, catalogueReady, installedLoaded, owned, ownershipAnswered } = inputs;
  useEffect(() => {
    if (!autoUpdate || !signedIn || !ownershipAnswered || !catalogueReady || !installedLoaded) return;
    for (const { game, key } of automaticUpdates({ games, installed, owned }, progress, autoKeys.current)) {
      autoKeys.current.add(key);
      enqueue(game, false);
    }
  }, [autoUpdate, signedIn, ownershipAnswered, catalogueReady, installedLoaded, installed, games, progress, owned, enqueue]);

  return {
    enqueue,
    install,
    repair,
    updateAll,
    dequeue,
    pause,
    cancel,
    confirmCancel,
    keepDownload,
    pauseActive,
    cancelTarget,
  };
}

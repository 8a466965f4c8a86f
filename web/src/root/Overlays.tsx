import { installedOnlyGame } from '../records/findGame';
import type { CompletionEntry, Game, InstalledGame, ProgressEntry } from '../records/types';
import { CancelDialog, InstallScreen } from '../screens';
import type { DownloadQueue } from '../state/useDownloadQueue';

export interface OverlaysProps {
  // The server's games as it sent them: the overlays show no website release text.
  games: readonly Game[];
  installed: ReadonlyMap<string, InstalledGame>;
  progress: ReadonlyMap<string, ProgressEntry>;
  completed: readonly CompletionEntry[];
  speedHistory: number[];
  serverUrl: string;
  queue: DownloadQueue;
  launch(game: Game): void;
}

export function serverOrInstalledGame(
  gameId: string,
  games: readonly Game[],
  installed: ReadonlyMap<string, InstalledGame>,
): Game | undefined {
  const game = games.find((g) => g.id === gameId);
  if (game) return game;
  const record = installed.get(gameId);
  return record ? installedOnlyGame(record) : undefined;
}

// The completion text of a sync that ended after the overlay opened.
export function doneMessageFor(completed: readonly CompletionEntry[], gameId: string, since: number): string | undefined {
  return completed.find((c) => c.gameId === gameId && c.at >= since)?.message;
}

/** The install overlay and the cancel dialog, each while its game is known. */
export function Overlays({ games, installed, progress, completed, speedHistory, serverUrl, queue, launch }: OverlaysProps) {
  const { overlay: focus, cancelTarget } = queue;
  const focusGame = focus ? serverOrInstalledGame(focus.gameId, games, installed) : undefined;
  const cancelGame = cancelTarget !== null ? serverOrInstalledGame(cancelTarget, games, installed) : undefined;
  const cancelEntry = cancelTarget !== null ? progress.get(cancelTarget) : undefined;
  return (
    <>
      {focus && focusGame && (
        <InstallScreen
          key={`${focus.gameId}@${focus.startedAt}`}
          game={focusGame}
          focus={focus}
          progress={progress.get(focus.gameId)}
          doneMessage={doneMessageFor(completed, focus.gameId, focus.startedAt)}
          serverUrl={serverUrl}
          speedHistory={speedHistory}
          onHide={() => queue.setOverlay(null)}
          onPause={() => queue.pause(focus.gameId)}
          onResume={() => queue.enqueue(focusGame, focus.kind === 'repair')}
          onCancel={() => queue.cancel(focus.gameId)}
          onPlay={() => {
            launch(focusGame);
            queue.setOverlay(null);
          }}
        />
      )}
      {cancelTarget !== null && cancelGame && cancelEntry && cancelEntry.phase !== 'installing' && (
        <CancelDialog
          game={cancelGame}
          progress={cancelEntry}
          installedVersion={installed.get(cancelTarget)?.version}
          serverUrl={serverUrl}
          onKeep={queue.keepDownload}
          onPause={() => {
            queue.pause(cancelTarget);
            queue.keepDownload();
          }}
          onConfirm={() => queue.confirmCancel(cancelTarget)}
        />
      )}
    </>
  );
}

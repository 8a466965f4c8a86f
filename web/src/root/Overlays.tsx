import { findGame } from '../records/findGame';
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

// The completion text of a sync that ended after the overlay opened.
export function doneMessageFor(completed: readonly CompletionEntry[], gameId: string, since: number): string | undefined {
  return completed.find((c) => c.gameId === gameId && c.at >= since)?.message;
}

/** The install overlay and the cancel dialog, each while its game is known. */
export function Overlays({ games, installed, progress, completed, speedHistory, serverUrl, queue, launch }: OverlaysProps) {
  const { overlay: focus, cancelTarget } = queue;
  // The server's games as it sent them, not merged with the website's release texts.
  const sent = { games, installed };
  const focusGame = focus ? findGame(sent, focus.gameId) : undefined;
  const cancelGame = cancelTarget !== null ? findGame(sent, cancelTarget) : undefined;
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

import { findGame } from '../records/findGame';
import type { Game, InstalledGame, Library } from '../records/types';
import { CancelDialog, InstallScreen } from '../screens';
import type { DownloadQueue } from '../state/useDownloadQueue';
import { doneMessageFor, type Overlay } from '../state/useOverlay';

export interface OverlaysProps {
  // The server's games as it sent them: the overlays show no website release text.
  games: readonly Game[];
  installed: ReadonlyMap<string, InstalledGame>;
  library: Library;
  queue: DownloadQueue;
  overlay: Overlay;
  launch(game: Game): void;
}

/** The install overlay and the cancel dialog, each while its game is known. */
export function Overlays({ games, installed, library, queue, overlay, launch }: OverlaysProps) {
  const { progress, completed, speedHistory, serverUrl } = library;
  const { focus } = overlay;
  const { cancelTarget } = queue;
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
          onHide={overlay.close}
          onPause={() => queue.pause(focus.gameId)}
          onResume={() => queue.enqueue(focusGame, focus.kind === 'repair')}
          onCancel={() => queue.cancel(focus.gameId)}
          onPlay={() => {
            launch(focusGame);
            overlay.close();
          }}
        />
      )}
      {cancelTarget !== null && cancelGame && cancelEntry && (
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

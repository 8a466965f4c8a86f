import type { ReactNode } from 'react';
import { activeLanguage, formatLocale, localeTime, useTranslate } from '../../i18n';
import { findGame } from '../../records/findGame';
import { isActivePhase, libraryState } from '../../records/gameState';
import { queuedInOrder } from '../../records/queueOrder';
import type { Game } from '../../records/types';
import type { DownloadsPageProps } from '../props';
import { ActionButton } from '../game/ActionButton';
import { CurrentDownload } from './CurrentDownload';
import { DownloadRow } from './DownloadRow';
import { DownloadSection } from './DownloadSection';
import { downloadLine } from './downloadLine';
import { ProgressLine } from './ProgressLine';

/** The download queue in full: the running sync, the games waiting, held or due an update,
 *  and what finished in this run. */
export function DownloadsPage({ library, actions, onBrowse }: DownloadsPageProps) {
  const t = useTranslate();
  const { progress } = library;
  const entries = [...progress.values()];
  const active = entries.find(isActivePhase);
  const activeGame = active && findGame(library, active.gameId);
  const queued = queuedInOrder(progress);
  const held = entries.filter((entry) => entry.phase === 'paused' || entry.phase === 'error');
  const locale = formatLocale(activeLanguage());
  const updates = [...library.installed.keys()]
    .map((gameId) => findGame(library, gameId))
    .filter((game): game is Game => game !== undefined && libraryState(game, library) === 'update')
    .sort((a, b) => a.title.localeCompare(b.title, locale));
  const done = library.completed.filter((entry) => !progress.has(entry.gameId));
  const empty = progress.size === 0 && updates.length === 0 && done.length === 0;

  // Rows of games that no longer resolve are left out.
  const row = (gameId: string, middle: (game: Game) => ReactNode, end: (game: Game) => ReactNode) => {
    const game = findGame(library, gameId);
    return (
      game && (
        <DownloadRow key={gameId} game={game} serverUrl={library.serverUrl} onOpen={actions.open} middle={middle(game)} end={end(game)} />
      )
    );
  };
  const button = (game: Game) => <ActionButton game={game} library={library} actions={actions} />;

  return (
    <section className="page downloads">
      {active && activeGame ? (
        <CurrentDownload game={activeGame} progress={active} library={library} actions={actions} />
      ) : (
        <header className="downloads-head">
          <h1>{t('dl.title')}</h1>
          <p className="quiet">{t(queued.length > 0 ? 'dl.startingNext' : 'dl.idle')}</p>
        </header>
      )}
      {empty && (
        <div className="downloads-empty">
          <p>{t('dl.empty')}</p>
          <button type="button" className="button primary" onClick={onBrowse}>
            {t('common.browseStore')}
          </button>
        </div>
      )}
      {queued.length > 0 && (
        <DownloadSection
          title={t('dl.upNext', { count: queued.length })}
          rows={queued.map((entry) =>
            row(
              entry.gameId,
              (game) => downloadLine(game, library),
              () => (
                <button type="button" className="button ghost" onClick={() => actions.dequeue(entry.gameId)}>
                  {t('common.remove')}
                </button>
              ),
            ),
          )}
        />
      )}
      {held.length > 0 && (
        <DownloadSection
          title={t('dl.paused')}
          rows={held.map((entry) =>
            row(
              entry.gameId,
              () => <ProgressLine progress={entry} />,
              (game) => (
                <>
                  {button(game)}
                  <button type="button" className="button ghost" onClick={() => actions.cancel(entry.gameId)}>
                    {t('common.cancel')}
                  </button>
                </>
              ),
            ),
          )}
        />
      )}
      {updates.length > 0 && (
        <DownloadSection
          title={t('dl.updates', { count: updates.length })}
          aside={
            <button type="button" className="button primary" onClick={() => actions.updateAll()}>
              {t('common.updateAll')}
            </button>
          }
          rows={updates.map((game) => row(game.id, () => downloadLine(game, library), button))}
        />
      )}
      {done.length > 0 && (
        <DownloadSection
          title={t('dl.completed')}
          rows={done.map((entry) =>
            row(
              entry.gameId,
              // The completion sentence may span lines.
              () => (
                <p style={{ whiteSpace: 'pre-line' }}>
                  {`${entry.message} ${localeTime(new Date(entry.at), { hour: '2-digit', minute: '2-digit' })}`}
                </p>
              ),
              button,
            ),
          )}
        />
      )}
    </section>
  );
}

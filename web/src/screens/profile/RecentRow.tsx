import type { CSSProperties } from 'react';
import { CoverArt } from '../../art/CoverArt';
import { localeDate, useTranslate } from '../../i18n';
import { accentColor } from '../../records/accent';
import { findGame } from '../../records/findGame';
import { formatBytes } from '../../records/format';
import { libraryState } from '../../records/gameState';
import type { Actions, InstalledGame, Library } from '../../records/types';
import { shownDate } from './profileRecords';

interface RecentRowProps {
  record: InstalledGame;
  library: Library;
  actions: Actions;
}

/** One recently installed game, in its accent: cover, title, version and size, and Play
 *  once it is ready, else View. */
export function RecentRow({ record, library, actions }: RecentRowProps) {
  const t = useTranslate();
  // An installed record always resolves: to the server's game, else to itself.
  const game = findGame(library, record.gameId)!;
  const installed = shownDate(record.installedAt);
  let line = t('profile.recentLine', { version: record.version, size: formatBytes(record.sizeBytes) });
  if (installed) {
    const date = localeDate(installed, { day: 'numeric', month: 'short', year: 'numeric' });
    line += ` · ${t('profile.installedOn', { date })}`;
  }
  const open = () => actions.open(game.id);
  return (
    <li className="recent-row" style={{ '--accent': accentColor(game.accent) } as CSSProperties}>
      <button type="button" className="recent-cover" aria-label={t('common.open', { title: game.title })} onClick={open}>
        <CoverArt game={game} serverUrl={library.serverUrl} />
      </button>
      <div className="recent-info">
        <h3 className="recent-title">{game.title}</h3>
        <p className="recent-line">{line}</p>
      </div>
      {libraryState(game, library) === 'ready' ? (
        <button type="button" className="button primary small" onClick={() => actions.launch(game)}>
          {t('common.play')}
        </button>
      ) : (
        <button type="button" className="button ghost small" onClick={open}>
          {t('common.view')}
        </button>
      )}
    </li>
  );
}

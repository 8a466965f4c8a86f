import { useTranslate } from '../../i18n';
import type { Actions, InstalledGame, Library } from '../../records/types';
import { RecentRow } from './RecentRow';

const SHOWN = 5;

interface RecentInstallsProps {
  // Newest first.
  installs: InstalledGame[];
  library: Library;
  actions: Actions;
  onBrowse(): void;
  onLibrary(): void;
}

/** The card of the most recently installed games, or a way to the store when there are none. */
export function RecentInstalls({ installs, library, actions, onBrowse, onLibrary }: RecentInstallsProps) {
  const t = useTranslate();
  return (
    <section className="panel-block profile-recent" aria-labelledby="profile-recent-title">
      <div className="block-head">
        <h2 id="profile-recent-title">{t('profile.recent')}</h2>
        {installs.length > 0 && (
          <button type="button" className="text-link" onClick={onLibrary}>
            {t('common.openLibrary')}
          </button>
        )}
      </div>
      {installs.length === 0 ? (
        <div className="empty-block">
          <p>{t('profile.nothing')}</p>
          <button type="button" className="button primary small" onClick={onBrowse}>
            {t('common.browseStore')}
          </button>
        </div>
      ) : (
        <ul className="recent-list">
          {installs.slice(0, SHOWN).map((record) => (
            <RecentRow key={record.gameId} record={record} library={library} actions={actions} />
          ))}
        </ul>
      )}
    </section>
  );
}

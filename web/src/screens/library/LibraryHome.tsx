import { useState } from 'react';
import { localeNumber, useTranslate } from '../../i18n';
import type { Actions, Game, Library } from '../../records/types';
import { CapsuleCard } from '../game/CapsuleCard';
import { libraryGames, newsGames, pendingUpdates, recentInstall, updateTotal } from './libraryLists';
import { RecentCard } from './RecentCard';
import { UpdateBanner } from './UpdateBanner';
import { WhatsNew } from './WhatsNew';

type Filter = 'all' | 'installed' | 'available';

interface LibraryHomeProps {
  library: Library;
  actions: Actions;
  onSelect(gameId: string): void;
  onBrowse(): void;
}

/** The library's front page: every game the launcher knows, installed ones first, with
 *  filters, a search by name, waiting updates, the latest install and the latest news. */
export function LibraryHome({ library, actions, onSelect, onBrowse }: LibraryHomeProps) {
  const t = useTranslate();
  const [filter, setFilter] = useState<Filter>('all');
  const [search, setSearch] = useState('');

  const games = libraryGames(library);
  const isInstalled = (game: Game) => library.installed.has(game.id);
  const installedCount = games.filter(isInstalled).length;
  const counts: Record<Filter, number> = { all: games.length, installed: installedCount, available: games.length - installedCount };
  const term = search.trim().toLowerCase();
  const kept = games.filter(
    (game) =>
      game.title.toLowerCase().includes(term) &&
      (filter === 'all' || (filter === 'installed') === isInstalled(game)),
  );
  const list = [...kept.filter(isInstalled), ...kept.filter((game) => !isInstalled(game))];
  const pending = pendingUpdates(library);
  const recent = recentInstall(library);
  const news = newsGames(library.games);

  const chips: [Filter, string][] = [
    ['all', t('profile.all')],
    ['installed', t('common.installed')],
    ['available', t('common.notInstalled')],
  ];

  let grid;
  if (games.length === 0) {
    grid = (
      <div className="library-empty">
        <p>{t('lib.nothingInstalled')}</p>
        <button type="button" className="button primary" onClick={onBrowse}>
          {t('common.browseStore')}
        </button>
      </div>
    );
  } else if (list.length === 0) {
    // With every game installed, "Not installed" has nothing to show: its chip's count of 0
    // says so, and no text of the catalogue fits.
    if (term !== '') grid = <p className="quiet">{t('lib.noMatch', { query: search.trim() })}</p>;
    else if (filter !== 'available') grid = <p className="quiet">{t('lib.nothingInstalled')}</p>;
  } else {
    grid = (
      <div className="capsule-grid">
        {list.map((game) => (
          <CapsuleCard key={game.id} game={game} library={library} onOpen={onSelect} dim={!isInstalled(game)} />
        ))}
      </div>
    );
  }

  return (
    <div className="page library-home">
      <div className="lib-tools">
        <h1>{t('nav.library')}</h1>
        <div className="chips">
          {chips.map(([value, label]) => (
            <button
              key={value}
              type="button"
              className={filter === value ? 'chip current' : 'chip'}
              aria-pressed={filter === value}
              onClick={() => setFilter(value)}
            >
              {label} <small>{localeNumber(counts[value])}</small>
            </button>
          ))}
        </div>
        <input
          type="search"
          className="lib-search"
          value={search}
          placeholder={t('lib.search')}
          aria-label={t('lib.search')}
          spellCheck={false}
          onChange={(event) => setSearch(event.target.value)}
        />
      </div>
      <UpdateBanner pending={pending} total={updateTotal(pending, library.updateSizes)} onUpdateAll={actions.updateAll} />
      {recent && term === '' && filter !== 'available' && (
        <RecentCard game={recent.game} library={library} actions={actions} onSelect={onSelect} />
      )}
      {grid}
      {term === '' && <WhatsNew games={news} onSelect={onSelect} />}
    </div>
  );
}

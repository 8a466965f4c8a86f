import { useState } from 'react';
import { useTranslate } from '../../i18n';
import type { StoreHomeProps } from '../props';
import { CapsuleCard } from '../game/CapsuleCard';
import { FeaturedBlades } from './FeaturedBlades';
import { newestGames, storeGenres, storeMatches } from './storeLists';
import { StoreTop } from './StoreTop';
import { StripCard } from './StripCard';

const SHOWN_GENRES = 6;
const FEATURED = 5;
const NEWEST = 4;

/** The store's front page: genre chips and search over the carousel, the newest games and the
 *  whole catalogue; while filtering, the matching games alone. */
export function StoreHome({ library, actions }: StoreHomeProps) {
  const t = useTranslate();
  const [search, setSearch] = useState('');
  const [genre, setGenre] = useState<string | null>(null);
  const all = [...library.games, ...library.upcoming];
  const query = search.trim().toLowerCase();
  const filtering = query !== '' || genre !== null;
  const grid = (games: typeof all) => (
    <div className="capsule-grid">
      {games.map((game) => (
        <CapsuleCard key={game.id} game={game} library={library} onOpen={actions.open} />
      ))}
    </div>
  );

  let body;
  if (filtering) {
    const matches = storeMatches(all, query, genre);
    const count = matches.length;
    body = (
      <section className="store-results">
        <h2>{genre === null ? t('store.results', { count }) : t('store.resultsIn', { count, genre })}</h2>
        {count === 0 ? <p className="quiet">{t('store.noMatch')}</p> : grid(matches)}
      </section>
    );
  } else {
    const newest = newestGames(library.games, NEWEST);
    body = (
      <>
        <FeaturedBlades games={all.slice(0, FEATURED)} library={library} actions={actions} />
        {/* With only website games at hand there is nothing new to list. */}
        {newest.length > 0 && (
          <section className="store-new">
            <h2>{t('store.newAndUpdated')}</h2>
            <ul className="strip-list">
              {newest.map((game) => (
                <li key={game.id}>
                  <StripCard game={game} library={library} onOpen={actions.open} />
                </li>
              ))}
            </ul>
          </section>
        )}
        <section className="store-catalog">
          <h2>{t('store.browseCatalog')}</h2>
          {grid(all)}
        </section>
      </>
    );
  }

  return (
    <div className="page store">
      <StoreTop
        filtering={filtering}
        genres={storeGenres(all).slice(0, SHOWN_GENRES)}
        genre={genre}
        search={search}
        onGenre={setGenre}
        onSearch={setSearch}
        onClear={() => {
          setSearch('');
          setGenre(null);
        }}
      />
      {body}
    </div>
  );
}

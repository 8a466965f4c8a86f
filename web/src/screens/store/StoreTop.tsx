import { FestiveBanner, WinterHills } from '../../art';
import { useTranslate } from '../../i18n';

export interface StoreTopProps {
  filtering: boolean;
  genres: string[];
  genre: string | null;
  search: string;
  onGenre(genre: string | null): void;
  onSearch(text: string): void;
  onClear(): void;
}

/** The band at the top of the store: the genre chips and the search field, with the season's
 *  scenery while nothing is filtered. */
export function StoreTop({ filtering, genres, genre, search, onGenre, onSearch, onClear }: StoreTopProps) {
  const t = useTranslate();
  return (
    <div className="store-top">
      {!filtering && <WinterHills />}
      <div className="store-tools">
        <button type="button" className={filtering ? 'chip' : 'chip current'} aria-pressed={!filtering} onClick={onClear}>
          {t('store.yourStore')}
        </button>
        {genres.map((name) => (
          <button
            key={name}
            type="button"
            className={name === genre ? 'chip current' : 'chip'}
            aria-pressed={name === genre}
            onClick={() => onGenre(name === genre ? null : name)}
          >
            {name}
          </button>
        ))}
        <input
          type="search"
          className="store-search"
          placeholder={t('store.search')}
          aria-label={t('store.search')}
          spellCheck={false}
          value={search}
          onChange={(event) => onSearch(event.target.value)}
        />
      </div>
      {!filtering && <FestiveBanner />}
    </div>
  );
}

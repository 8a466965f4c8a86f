import { CoverArt } from '../../art';
import { useTranslate } from '../../i18n';
import type { Game, Library } from '../../records/types';

interface FilmStripProps {
  games: readonly Game[];
  library: Library;
  selectedId: string | null;
  onSelect(gameId: string): void;
}

/** The row of every library game's cover under a game page, for moving between games. */
export function FilmStrip({ games, library, selectedId, onSelect }: FilmStripProps) {
  const t = useTranslate();
  return (
    <nav className="film-strip" aria-label={t('nav.library')}>
      {games.map((game) => {
        const current = game.id === selectedId;
        const classes = [current && 'current', !library.installed.has(game.id) && 'dim'].filter(Boolean).join(' ');
        const label = t('common.open', { title: game.title });
        return (
          <button
            key={game.id}
            type="button"
            className={classes || undefined}
            title={label}
            aria-label={label}
            aria-current={current ? 'page' : undefined}
            onClick={() => onSelect(game.id)}
          >
            <CoverArt game={game} serverUrl={library.serverUrl} />
          </button>
        );
      })}
    </nav>
  );
}

import { useId, type CSSProperties } from 'react';
import { useTranslate } from '../../i18n';
import { accentColor } from '../../records/accent';
import { formatDate } from '../../records/format';
import type { Game } from '../../records/types';

// Notes keep their line breaks and stop after three lines.
const notesStyle: CSSProperties = {
  whiteSpace: 'pre-line',
  display: '-webkit-box',
  WebkitBoxOrient: 'vertical',
  WebkitLineClamp: 3,
  overflow: 'hidden',
};

interface WhatsNewProps {
  games: readonly Game[];
  onSelect(gameId: string): void;
}

/** The latest release notes of the studio's games, each card opening its game. */
export function WhatsNew({ games, onSelect }: WhatsNewProps) {
  const t = useTranslate();
  const titleId = useId();
  if (games.length === 0) return null;
  return (
    <section className="whats-new" aria-labelledby={titleId}>
      <h2 id={titleId}>{t('lib.whatsNew')}</h2>
      <div className="news-grid">
        {games.map((game) => (
          <button
            key={game.id}
            type="button"
            className="news-card"
            style={{ '--accent': accentColor(game.accent) } as CSSProperties}
            onClick={() => onSelect(game.id)}
          >
            {/* Blanks between the parts keep the button's name from running words together. */}
            <span className="news-date">{formatDate(game.updatedAt)}</span>{' '}
            <strong className="news-title">
              {game.title} {game.latestVersion}
            </strong>{' '}
            <span className="news-notes" style={notesStyle}>{game.releaseNotes}</span>
          </button>
        ))}
      </div>
    </section>
  );
}

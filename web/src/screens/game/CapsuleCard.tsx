import type { CSSProperties } from 'react';
import { CoverArt } from '../../art';
import { progressPercent } from '../../records/format';
import { hasUpdate } from '../../records/gameState';
import { badgeText } from '../../records/statusText';
import type { Game, Library } from '../../records/types';

export interface CapsuleCardProps {
  game: Game;
  library: Library;
  onOpen(gameId: string): void;
  dim?: boolean | undefined;
}

/** The cover card of every game grid: one button that opens the game. */
export function CapsuleCard({ game, library, onOpen, dim = false }: CapsuleCardProps) {
  const upcoming = Boolean(game.upcoming);
  const badge = upcoming ? game.upcoming! : badgeText(game, library);
  const entry = library.progress.get(game.id);
  const className = ['capsule', dim ? 'dim' : '', upcoming ? 'upcoming' : ''].filter(Boolean).join(' ');
  return (
    <button
      type="button"
      className={className}
      style={{ '--accent': game.accent } as CSSProperties}
      onClick={() => onOpen(game.id)}
    >
      {/* The title names the card; the cover would only repeat it. */}
      <span className="capsule-art" aria-hidden="true">
        <CoverArt game={game} serverUrl={library.serverUrl} />
      </span>
      {entry && entry.phase !== 'queued' && (
        <span className="capsule-bar" aria-hidden="true">
          <span style={{ width: `${progressPercent(entry)}%` }} />
        </span>
      )}
      {/* Before the badge, so that the card's name starts with the game. */}
      <span className="capsule-title">{game.title}</span>
      {badge && (
        <>
          {' '}
          <span className={!upcoming && hasUpdate(game, library) ? 'badge update' : 'badge'}>{badge}</span>
        </>
      )}
    </button>
  );
}

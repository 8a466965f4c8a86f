import type { CSSProperties } from 'react';
import { CoverArt } from '../../art';
import { useTranslate } from '../../i18n';
import { formatDate } from '../../records/format';
import { isOwned, libraryState } from '../../records/gameState';
import { heroBackground } from '../../records/heroBackground';
import { badgeText } from '../../records/statusText';
import type { Game, Library } from '../../records/types';
import { MetaLine } from '../game/MetaLine';

export interface StripCardProps {
  game: Game;
  library: Library;
  onOpen(gameId: string): void;
}

/** One row of the store's newest games: one button that opens the game. */
export function StripCard({ game, library, onOpen }: StripCardProps) {
  const t = useTranslate();
  const state = libraryState(game, library);
  const upcoming = Boolean(game.upcoming);
  let status: string;
  if (upcoming) status = t('store.soon');
  else if (state === 'ready') status = t('store.inLibrary');
  else if (state === 'update') status = t('common.update');
  else if (state === 'available') status = isOwned(library, game.id) ? t('store.available') : t('store.buy');
  else status = badgeText(game, library);
  const meta = [game.genre, upcoming ? game.upcoming! : t('common.version', { version: game.latestVersion })];
  return (
    <button
      type="button"
      className="strip"
      style={{ '--accent': game.accent } as CSSProperties}
      onClick={() => onOpen(game.id)}
    >
      <span className="strip-art" aria-hidden="true">
        {game.heroUrl !== '' ? (
          <span className="hero-layer" style={{ background: heroBackground(game, library.serverUrl) }} />
        ) : (
          <CoverArt game={game} serverUrl={library.serverUrl} />
        )}
      </span>
      <span className="strip-text">
        <span className="strip-title">{game.title}</span>{' '}
        <span className="strip-meta">
          <MetaLine parts={meta} />
        </span>{' '}
        <span className="strip-date">{formatDate(game.updatedAt)}</span>
      </span>{' '}
      <span className={`strip-status ${upcoming ? 'queued' : state}`}>{status}</span>
    </button>
  );
}

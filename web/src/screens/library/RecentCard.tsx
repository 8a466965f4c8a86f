import type { CSSProperties } from 'react';
import { CoverArt } from '../../art';
import { useTranslate } from '../../i18n';
import { accentColor } from '../../records/accent';
import { heroBackground } from '../../records/heroBackground';
import type { Actions, Game, Library } from '../../records/types';
import { ActionButton } from '../game/ActionButton';

interface RecentCardProps {
  game: Game;
  library: Library;
  actions: Actions;
  onSelect(gameId: string): void;
}

/** The wide card of the game installed last, to open it or play it at once. */
export function RecentCard({ game, library, actions, onSelect }: RecentCardProps) {
  const t = useTranslate();
  return (
    <section className="recent-card" style={{ '--accent': accentColor(game.accent) } as CSSProperties}>
      <div className="recent-art" aria-hidden="true">
        <CoverArt game={game} serverUrl={library.serverUrl} />
        {game.heroUrl !== '' && <div className="hero-layer" style={{ background: heroBackground(game, library.serverUrl) }} />}
      </div>
      <div className="recent-text">
        <p className="recent-caption">{t('profile.recent')}</p>
        <h2>
          <button type="button" className="recent-title" onClick={() => onSelect(game.id)}>
            {game.title}
          </button>
        </h2>
        <ActionButton game={game} library={library} actions={actions} large />
      </div>
    </section>
  );
}

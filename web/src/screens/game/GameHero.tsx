import type { CSSProperties } from 'react';
import { CoverArt } from '../../art';
import { heroBackground } from '../../records/heroBackground';
import type { Game } from '../../records/types';
import { Icon } from '../Icon';

export interface GameHeroProps {
  game: Game;
  serverUrl: string;
  backLabel: string;
  onBack(): void;
}

/** The header of a game's page: its art, the way back, its title and tagline. */
export function GameHero({ game, serverUrl, backLabel, onBack }: GameHeroProps) {
  return (
    <header className="game-hero" style={{ '--accent': game.accent } as CSSProperties}>
      <div className="hero-art" aria-hidden="true">
        <CoverArt game={game} serverUrl={serverUrl} />
        {game.heroUrl !== '' && <div className="hero-layer" style={{ background: heroBackground(game, serverUrl) }} />}
      </div>
      <button type="button" className="back" onClick={onBack}>
        <Icon name="chevronBack" />
        {backLabel}
      </button>
      {/* The studio's words keep their own direction in any page. */}
      <h1 className="hero-title">
        <bdi>{game.title}</bdi>
      </h1>
      {game.tagline !== '' && (
        <p className="hero-tagline">
          <bdi>{game.tagline}</bdi>
        </p>
      )}
    </header>
  );
}

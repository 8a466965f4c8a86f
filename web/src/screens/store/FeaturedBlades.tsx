import { useEffect, useState, type CSSProperties, type FocusEvent } from 'react';
import { CoverArt, reducedMotion } from '../../art';
import { useTranslate } from '../../i18n';
import { heroBackground } from '../../records/heroBackground';
import type { Actions, Game, Library } from '../../records/types';
import { BladeInfo } from './BladeInfo';

export interface FeaturedBladesProps {
  games: Game[];
  library: Library;
  actions: Actions;
}

const ROTATION_MS = 8000;

/** The store's carousel: slanted panels side by side, one open, turning on by itself while
 *  nobody points at it or works in it. */
export function FeaturedBlades({ games, library, actions }: FeaturedBladesProps) {
  const t = useTranslate();
  const [index, setIndex] = useState(0);
  const [paused, setPaused] = useState(false);
  const count = games.length;

  useEffect(() => {
    if (count < 2 || paused || reducedMotion) return;
    const timer = setInterval(() => setIndex((current) => (current + 1) % count), ROTATION_MS);
    return () => clearInterval(timer);
  }, [count, paused]);

  if (count === 0) return null;
  const open = Math.min(index, count - 1);
  // Focus moving from one panel's control to another's stays inside: no pause is lifted.
  const onBlur = (event: FocusEvent<HTMLElement>) => {
    if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setPaused(false);
  };

  return (
    <section
      className="blades"
      aria-label={t('store.featured')}
      dir="ltr"
      onPointerEnter={() => setPaused(true)}
      onPointerLeave={() => setPaused(false)}
      onFocus={() => setPaused(true)}
      onBlur={onBlur}
    >
      {games.map((game, i) => {
        const isOpen = i === open;
        return (
          <div key={game.id} className={isOpen ? 'blade open' : 'blade'} style={{ '--accent': game.accent } as CSSProperties}>
            <div className="blade-art" aria-hidden="true">
              <CoverArt game={game} serverUrl={library.serverUrl} />
              {game.heroUrl !== '' && (
                <div className="hero-layer" style={{ background: heroBackground(game, library.serverUrl) }} />
              )}
            </div>
            <button
              type="button"
              className="blade-hit"
              aria-label={isOpen ? t('common.open', { title: game.title }) : t('store.show', { title: game.title })}
              onClick={() => (isOpen ? actions.open(game.id) : setIndex(i))}
            />
            {!isOpen && (
              <span className="blade-title" aria-hidden="true">
                {game.title}
              </span>
            )}
            {isOpen && <BladeInfo game={game} library={library} actions={actions} />}
          </div>
        );
      })}
    </section>
  );
}

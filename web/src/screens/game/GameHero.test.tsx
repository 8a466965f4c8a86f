import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Game } from '../../records/types';
import { cleanup, render } from '../../test/render';
import { testGame } from '../../test/testRecords';
import { GameHero } from './GameHero';

afterEach(cleanup);

function show(game: Partial<Game>) {
  const onBack = vi.fn();
  const { container } = render(
    <GameHero game={testGame('g', { title: 'Ember Vale', ...game })} serverUrl="https://api.example.com" backLabel="All games" onBack={onBack} />,
  );
  return { hero: container.querySelector('header.game-hero') as HTMLElement, onBack };
}

describe('GameHero', () => {
  it('heads the page with the title and tagline, and its back button goes back', () => {
    const { hero, onBack } = show({ tagline: 'A quiet valley', accent: '#40a0ff' });
    expect(hero.querySelector('h1')!.textContent).toBe('Ember Vale');
    expect(hero.querySelector('p.hero-tagline')!.textContent).toBe('A quiet valley');
    expect(hero.style.getPropertyValue('--accent')).toBe('#40a0ff');
    const back = hero.querySelector('button.back') as HTMLButtonElement;
    expect(back.textContent).toBe('All games');
    expect(back.querySelector('svg')!.getAttribute('aria-hidden')).toBe('true');
    act(() => back.click());
    expect(onBack).toHaveBeenCalledTimes(1);
    expect(hero.querySelector('.hero-art')!.getAttribute('aria-hidden')).toBe('true');
  });

  it.each([
    { why: 'no hero picture: the cover alone', heroUrl: '', layer: null },
    { why: 'a hero picture lies over the cover, taken from the server', heroUrl: '/media/ember.jpg', layer: 'https://api.example.com/media/ember.jpg' },
  ])('$why', ({ heroUrl, layer }) => {
    const { hero } = show({ heroUrl });
    expect(hero.querySelector('.hero-art .cover')).not.toBeNull();
    const shown = hero.querySelector<HTMLElement>('.hero-layer');
    expect(shown === null ? null : shown.style.background).toSatisfy((value: string | null) =>
      layer === null ? value === null : value!.includes(layer),
    );
  });

  it('leaves out an empty tagline', () => {
    expect(show({ tagline: '' }).hero.querySelector('p')).toBeNull();
  });
});

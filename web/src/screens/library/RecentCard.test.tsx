import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Game, Library } from '../../records/types';
import { actionCalls, fakeActions } from '../../test/fakeActions';
import { cleanup, render } from '../../test/render';
import { testEntry, testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { RecentCard } from './RecentCard';

afterEach(cleanup);

function show(game: Game, library: Library) {
  const actions = fakeActions();
  const onSelect = vi.fn();
  const { container } = render(<RecentCard game={game} library={library} actions={actions} onSelect={onSelect} />);
  const card = container.querySelector<HTMLElement>('section.recent-card')!;
  return { card, actions, onSelect };
}

describe('RecentCard', () => {
  it('captions the game in its accent, opens it from its title and acts from its large button', () => {
    const game = testGame('moss', { title: 'Moss Lantern', accent: '#2a9d8f' });
    const library = testLibrary({ games: [game], installed: new Map([['moss', testInstalled('moss')]]) });
    const { card, actions, onSelect } = show(game, library);
    expect(card.style.getPropertyValue('--accent')).toBe('#2a9d8f');
    expect(card.querySelector('.recent-caption')!.textContent).toBe('Recently installed');
    expect([card.querySelector('.recent-art')!.getAttribute('aria-hidden'), card.querySelector('.recent-art .cover'), card.querySelector('.hero-layer')]).toEqual([
      'true',
      expect.anything(),
      null,
    ]);
    act(() => card.querySelector<HTMLButtonElement>('h2 button')!.click());
    expect(onSelect.mock.calls).toEqual([['moss']]);
    const main = card.querySelector<HTMLButtonElement>('button.button.primary.large')!;
    expect(main.textContent).toBe('Play');
    act(() => main.click());
    expect(actionCalls(actions)).toEqual([['launch', 'moss']]);
  });

  it('lays the hero picture over the cover when the game has one, and its button follows a running sync', () => {
    const game = testGame('moss', { heroUrl: '/media/moss-hero.jpg' });
    const library = testLibrary({
      games: [game],
      installed: new Map([['moss', testInstalled('moss', '1.0.0')]]),
      progress: new Map([['moss', testEntry('downloading', { gameId: 'moss', doneBytes: 40, totalBytes: 100 })]]),
    });
    const { card } = show(game, library);
    expect((card.querySelector('.hero-layer') as HTMLElement).style.background).toContain('https://api.example.com/media/moss-hero.jpg');
    expect(card.querySelector('button.button.primary.large')!.textContent).toBe('Pause, 40%');
  });
});

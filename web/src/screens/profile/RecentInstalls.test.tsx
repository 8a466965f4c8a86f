import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { InstalledGame } from '../../records/types';
import { cleanup, render } from '../../test/render';
import { notingActions } from '../../test/testProfile';
import { testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { RecentInstalls } from './RecentInstalls';

afterEach(cleanup);

function showRecent(installs: InstalledGame[]) {
  const library = testLibrary({
    games: installs.map((r) => testGame(r.gameId, { title: `Title ${r.gameId}` })),
    installed: new Map(installs.map((r) => [r.gameId, r])),
  });
  const onBrowse = vi.fn();
  const onLibrary = vi.fn();
  const { container } = render(
    <RecentInstalls installs={installs} library={library} actions={notingActions().actions} onBrowse={onBrowse} onLibrary={onLibrary} />,
  );
  const card = container.querySelector('section.profile-recent') as HTMLElement;
  const button = (name: string) => [...card.querySelectorAll('button')].find((b) => b.textContent === name);
  return { card, onBrowse, onLibrary, button };
}

describe('RecentInstalls', () => {
  it('with no install: the empty text and "Browse the store", and no way to the library', () => {
    const { card, onBrowse, button } = showRecent([]);
    expect(card.querySelector('h2')!.textContent).toBe('Recently installed');
    expect(card.querySelector('.empty-block p')!.textContent).toBe('Nothing installed yet. Find something to play in the store.');
    expect(button('Open library')).toBeUndefined();
    act(() => button('Browse the store')!.click());
    expect(onBrowse).toHaveBeenCalledTimes(1);
  });

  it('lists the first five of six installs given newest first, and "Open library" opens the library', () => {
    const installs = ['f', 'e', 'd', 'c', 'b', 'a'].map((id) => testInstalled(id));
    const { card, onLibrary, button } = showRecent(installs);
    expect([...card.querySelectorAll('.recent-title')].map((t) => t.textContent)).toEqual(['Title f', 'Title e', 'Title d', 'Title c', 'Title b']);
    expect(card.querySelector('.empty-block')).toBeNull();
    act(() => button('Open library')!.click());
    expect(onLibrary).toHaveBeenCalledTimes(1);
  });
});

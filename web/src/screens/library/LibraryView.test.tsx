import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Library } from '../../records/types';
import { BackendContext } from '../../state/useBackend';
import { fakeActions } from '../../test/fakeActions';
import { fakeBackend } from '../../test/fakeBackend';
import { cleanup, render } from '../../test/render';
import { testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { LibraryView } from './LibraryView';

afterEach(cleanup);

const library: Library = testLibrary({
  games: [testGame('moss', { title: 'Moss Lantern' }), testGame('anvil', { title: 'Anvil Sky' })],
  upcoming: [testGame('site', { title: 'Soon Game', upcoming: 'Spring' })],
  installed: new Map([
    ['moss', testInstalled('moss')],
    ['anvil', testInstalled('anvil')],
  ]),
});

async function show(selectedId: string | null) {
  const onSelect = vi.fn();
  const backend = fakeBackend({ serverUrl: library.serverUrl, installDir: '/home/you/QVX Games', autoUpdate: true });
  const node = (id: string | null) => (
    <BackendContext value={backend}>
      <LibraryView library={library} actions={fakeActions()} selectedId={id} onSelect={onSelect} onBrowse={() => {}} />
    </BackendContext>
  );
  const rendered = render(node(selectedId));
  await act(async () => {});
  const $ = (selector: string) => rendered.container.querySelector<HTMLElement>(selector);
  return { ...rendered, onSelect, $, select: async (id: string | null) => {
      rendered.rerender(node(id));
      await act(async () => {});
    } };
}

describe('LibraryView', () => {
  it.each([
    { why: 'no selection', selectedId: null },
    { why: 'a website-only game', selectedId: 'site' },
    { why: 'an unknown id', selectedId: 'nowhere' },
  ])('shows the front page for $why', async ({ selectedId }) => {
    const view = await show(selectedId);
    expect([view.$('.library-home h1')?.textContent, view.$('.film-strip')]).toEqual(['Library', null]);
  });

  it('shows the selected game over the strip of every cover; back and the strip go through onSelect', async () => {
    const view = await show('moss');
    expect(view.$('h1')!.textContent).toBe('Moss Lantern');
    const strip = [...view.container.querySelectorAll<HTMLButtonElement>('.film-strip button')];
    expect(strip.map((b) => [b.getAttribute('aria-label'), b.getAttribute('aria-current')])).toEqual([
      ['Open Anvil Sky', null],
      ['Open Moss Lantern', 'page'],
    ]);
    act(() => strip[0]!.click());
    act(() => view.$('.game-hero .back')!.click());
    expect(view.onSelect.mock.calls).toEqual([['anvil'], [null]]);
  });

  it('makes a new game page for another game, with its menu closed and disarmed', async () => {
    const view = await show('moss');
    act(() => view.$('.manage-gear')!.click());
    act(() => [...view.container.querySelectorAll<HTMLButtonElement>('[role="menuitem"]')].find((b) => b.textContent === 'Uninstall')!.click());
    await view.select('anvil');
    expect(view.$('h1')!.textContent).toBe('Anvil Sky');
    expect(view.$('[role="menu"]')).toBeNull();
    act(() => view.$('.manage-gear')!.click());
    expect([...view.container.querySelectorAll('[role="menuitem"]')].map((b) => b.textContent)).toEqual(['Repair files', 'Uninstall']);
  });

  it('starts the front page afresh after a game: all games, no search', async () => {
    const view = await show(null);
    act(() => view.container.querySelectorAll<HTMLButtonElement>('.chips button')[2]!.click());
    await view.select('moss');
    await view.select(null);
    expect(view.container.querySelector('.chips button[aria-pressed="true"]')!.textContent).toBe('All 2');
  });
});

import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { InstalledGame, Library } from '../../records/types';
import { actionCalls, fakeActions } from '../../test/fakeActions';
import { cleanup, render } from '../../test/render';
import { testEntry, testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { typeInto } from '../../test/typeInto';
import { LibraryHome } from './LibraryHome';

afterEach(cleanup);

const at = (record: InstalledGame, installedAt: number) => ({ ...record, installedAt });

// Two installed games (one behind its server version), one installed game the server no
// longer lists, and two games not installed, one with news.
const games = [
  testGame('moss', { title: 'Moss Lantern', latestVersion: '1.2.0', releaseNotes: 'New map', updatedAt: '2026-11-30' }),
  testGame('anvil', { title: 'Anvil Sky', releaseNotes: 'Fixes', updatedAt: '2026-10-01' }),
  testGame('brook', { title: 'Brook and Stone' }),
  testGame('tide', { title: 'Tidewater', releaseNotes: 'Launch', updatedAt: '2026-12-01' }),
];
const installed = new Map([
  ['moss', at(testInstalled('moss', '1.0.0'), 300)],
  ['brook', at(testInstalled('brook'), 100)],
  ['gone', { ...at(testInstalled('gone'), 200), title: 'Old Hollow' }],
]);

function show(overrides: Partial<Library> = {}) {
  const actions = fakeActions();
  const onSelect = vi.fn();
  const onBrowse = vi.fn();
  const library = testLibrary({ games, installed, ...overrides });
  const { container, rerender } = render(<LibraryHome library={library} actions={actions} onSelect={onSelect} onBrowse={onBrowse} />);
  const $ = (selector: string) => container.querySelector<HTMLElement>(selector);
  const chips = () => [...container.querySelectorAll<HTMLButtonElement>('.chips button')];
  const search = $('input[type="search"]') as HTMLInputElement;
  return {
    container, actions, onSelect, onBrowse, $, chips,
    cards: () => [...container.querySelectorAll('.capsule-grid .capsule')].map((card) => [card.querySelector('.capsule-title')!.textContent, card.classList.contains('dim')]),
    quiet: () => $('p.quiet')?.textContent ?? null,
    recent: () => $('.recent-card .recent-title')?.textContent ?? null,
    news: () => [...container.querySelectorAll('.news-card .news-title')].map((title) => title.textContent),
    choose: (label: string) => act(() => chips().find((chip) => chip.textContent!.startsWith(label))!.click()),
    type: (text: string) => typeInto(search, text),
    search,
    update: (next: Partial<Library>) =>
      rerender(<LibraryHome library={testLibrary({ games, installed, ...overrides, ...next })} actions={actions} onSelect={onSelect} onBrowse={onBrowse} />),
  };
}

describe('LibraryHome', () => {
  it('heads the page with the library, three counted filter chips and a search field by name', () => {
    const home = show();
    expect(home.$('h1')!.textContent).toBe('Library');
    expect(home.chips().map((chip) => [chip.textContent, chip.className, chip.getAttribute('aria-pressed')])).toEqual([
      ['All 5', 'chip current', 'true'],
      ['Installed 3', 'chip', 'false'],
      ['Not installed 2', 'chip', 'false'],
    ]);
    expect([home.search.placeholder, home.search.getAttribute('aria-label'), home.search.getAttribute('spellcheck')]).toEqual(['Search by name', 'Search by name', 'false']);
    home.choose('Installed');
    expect(home.chips().map((chip) => chip.getAttribute('aria-pressed'))).toEqual(['false', 'true', 'false']);
  });

  it.each([
    { filter: 'All', term: '', cards: [['Brook and Stone', false], ['Moss Lantern', false], ['Old Hollow', false], ['Anvil Sky', true], ['Tidewater', true]], recent: true, news: true },
    { filter: 'Installed', term: '', cards: [['Brook and Stone', false], ['Moss Lantern', false], ['Old Hollow', false]], recent: true, news: true },
    { filter: 'Not installed', term: '', cards: [['Anvil Sky', true], ['Tidewater', true]], recent: false, news: true },
    { filter: 'All', term: '  STONE ', cards: [['Brook and Stone', false]], recent: false, news: false },
    { filter: 'Not installed', term: 'a', cards: [['Anvil Sky', true], ['Tidewater', true]], recent: false, news: false },
    { filter: 'Installed', term: 'o', cards: [['Brook and Stone', false], ['Moss Lantern', false], ['Old Hollow', false]], recent: false, news: false },
    { filter: 'All', term: '   ', cards: [['Brook and Stone', false], ['Moss Lantern', false], ['Old Hollow', false], ['Anvil Sky', true], ['Tidewater', true]], recent: true, news: true },
  ])('filter $filter with search "$term": installed first, recent card $recent, news $news', ({ filter, term, cards, recent, news }) => {
    const home = show();
    home.choose(filter);
    home.type(term);
    expect(home.cards()).toEqual(cards);
    expect(home.recent()).toBe(recent ? 'Moss Lantern' : null);
    expect(home.news()).toEqual(news ? ['Tidewater 1.0.3', 'Moss Lantern 1.2.0', 'Anvil Sky 1.0.3'] : []);
  });

  it.each([
    { why: 'no match shows the term as typed, trimmed', filter: 'All', term: '  Zed Ö ', line: 'No games match “Zed Ö”.' },
    { why: 'nothing installed', filter: 'Installed', term: '', line: 'Nothing is installed on this PC yet.', installed: new Map() },
    { why: 'every game installed: the chip counts none and no line speaks of nothing installed', filter: 'Not installed', term: '', line: null, games: [games[0]!] },
  ])('$why', ({ filter, term, line, ...overrides }) => {
    const home = show(overrides as Partial<Library>);
    home.choose(filter);
    home.type(term);
    expect([home.quiet(), home.cards()]).toEqual([line, []]);
  });

  it('with no game at all offers the store', () => {
    const home = show({ games: [], installed: new Map() });
    expect(home.$('.library-empty p')!.textContent).toBe('Nothing is installed on this PC yet.');
    act(() => home.$('.library-empty button')!.click());
    expect(home.onBrowse).toHaveBeenCalledTimes(1);
    expect([home.recent(), home.news(), home.$('.update-banner')]).toEqual([null, [], null]);
  });

  it('opens games from the cards, the recent card and the news, and plays the recent game from its button', () => {
    const home = show({ installed: new Map([...installed, ['moss', at(testInstalled('moss', '1.2.0'), 300)]]) });
    act(() => home.container.querySelectorAll<HTMLButtonElement>('.capsule')[3]!.click());
    act(() => home.$('.recent-title')!.click());
    act(() => home.container.querySelectorAll<HTMLButtonElement>('.news-card')[0]!.click());
    expect(home.onSelect.mock.calls).toEqual([['anvil'], ['moss'], ['tide']]);
    const play = home.$('.recent-card button.button.primary.large')!;
    expect(play.textContent).toBe('Play');
    act(() => play.click());
    expect(actionCalls(home.actions)).toEqual([['launch', 'moss']]);
  });

  it('shows the banner while updates wait: its size once every size is known, and it calls updateAll', () => {
    const two = { games: games.map((game) => (game.id === 'brook' ? { ...game, latestVersion: '2.0' } : game)) };
    const home = show(two);
    const banner = () => [home.$('.update-banner strong')?.textContent, home.$('.update-banner p')?.textContent, home.$('.update-banner button')?.textContent];
    expect(banner()).toEqual(['2 updates are ready', 'Only changed files are downloaded.', 'Update all']);
    home.update({ ...two, updateSizes: new Map([['moss', 1024 * 1024]]) });
    expect(banner()[1]).toBe('Only changed files are downloaded.');
    home.update({ ...two, updateSizes: new Map([['moss', 1024 * 1024], ['brook', 1024 * 1024]]) });
    expect(banner()[1]).toBe('2.0 MB to download. Only changed files are downloaded.');
    // Once the queue takes one up, the other stands alone.
    home.update({ ...two, progress: new Map([['brook', testEntry('queued', { gameId: 'brook' })]]) });
    expect(banner()).toEqual(['An update for Moss Lantern is ready', 'Only changed files are downloaded.', 'Update']);
    act(() => home.$('.update-banner button')!.click());
    expect(actionCalls(home.actions)).toEqual([['updateAll', undefined]]);
    home.update({ ...two, installed: new Map([['brook', testInstalled('brook', '2.0')]]) });
    expect(home.$('.update-banner')).toBeNull();
  });
});

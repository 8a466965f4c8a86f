import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Game, Library } from '../../records/types';
import { actionCalls, fakeActions } from '../../test/fakeActions';
import { cleanup, render } from '../../test/render';
import { season } from '../../test/seasonSwitch';
import { testGame, testLibrary } from '../../test/testRecords';
import { typeInto } from '../../test/typeInto';
import { StoreHome } from './StoreHome';

vi.mock('../../art/season', async (original) => (await import('../../test/seasonSwitch')).switchedSeason(original));

// The featured panels turn and the season's banner counts down on the fake clock.
beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  season.on = false;
});

// Seven genres; by character code the upper-case initials come first, so "adventure" is the
// one left without a chip.
const games: Game[] = [
  testGame('moss', { title: 'Moss Harbor', genre: 'Zen', tagline: 'Tend a quiet harbour', updatedAt: '2026-03-01T00:00:00Z' }),
  testGame('ember', { title: 'Ember Vale', genre: 'action', developer: 'Kettle Forge', updatedAt: '2026-11-02T10:00:00Z' }),
  testGame('drift', { title: 'Drift Lines', genre: 'Racing', updatedAt: 'soon' }),
  testGame('hollow', { title: 'Hollow Keep', genre: 'adventure', updatedAt: '2026-06-15T00:00:00Z' }),
  testGame('brick', { title: 'Brick Yard', genre: 'Bb', updatedAt: '' }),
  testGame('arc', { title: 'Arc Light', genre: 'Arcade', updatedAt: '2025-12-24T00:00:00Z' }),
  testGame('pip', { title: 'Pip and Pebble', genre: 'Puzzle', updatedAt: '2026-09-09T00:00:00Z' }),
];
const site = testGame('lantern', { title: 'Lanternfall', genre: 'Racing', upcoming: 'Spring 2027', latestVersion: '', sizeBytes: 0 });

function show(library: Partial<Library> = { games, upcoming: [site] }) {
  const actions = fakeActions();
  const { container } = render(<StoreHome library={testLibrary(library)} actions={actions} />);
  const $ = <E extends Element = HTMLElement>(selector: string) => container.querySelector<E & HTMLElement>(selector);
  const texts = (selector: string) => [...container.querySelectorAll(selector)].map((el) => el.textContent);
  const chips = () => [...container.querySelectorAll<HTMLButtonElement>('.store-tools button.chip')];
  const chip = (text: string) => chips().find((b) => b.textContent === text)!;
  const current = () => chips().filter((b) => b.getAttribute('aria-pressed') === 'true').map((b) => b.textContent);
  const search = $<HTMLInputElement>('input[type="search"]')!;
  const results = () => ({ heading: $('.store-results h2')?.textContent, titles: texts('.store-results .capsule-title') });
  return { container, actions, $, texts, chips, chip, current, search, results };
}

describe('StoreHome', () => {
  it('offers six genre chips in character-code order after "Your store", and a search field last', () => {
    const { chips, current, search, $ } = show();
    expect(chips().map((b) => b.textContent)).toEqual(['Your store', 'Arcade', 'Bb', 'Puzzle', 'Racing', 'Zen', 'action']);
    expect(current()).toEqual(['Your store']);
    expect([search.placeholder, search.getAttribute('aria-label'), search.getAttribute('spellcheck')]).toEqual(['Search the store', 'Search the store', 'false']);
    expect($('.store-tools')!.lastElementChild).toBe(search);
  });

  it('toggles a genre by its chip, and "Your store" clears genre and search at once', () => {
    const { chip, current, results, search, $ } = show();
    act(() => chip('Racing').click());
    expect(current()).toEqual(['Racing']);
    expect(results()).toEqual({ heading: '2 results in Racing', titles: ['Drift Lines', 'Lanternfall'] });
    expect($('.blades')).toBeNull();

    act(() => chip('Racing').click());
    expect(current()).toEqual(['Your store']);
    expect($('.store-results')).toBeNull();

    act(() => chip('Zen').click());
    typeInto(search, 'harbour');
    expect(results()).toEqual({ heading: '1 result in Zen', titles: ['Moss Harbor'] });
    act(() => chip('Your store').click());
    expect([search.value, current(), $('.store-results')]).toEqual(['', ['Your store'], null]);
    expect($('.blades')).not.toBeNull();
  });

  it.each([
    { query: '   ', heading: undefined, titles: [], why: 'blanks alone do not filter' },
    { query: 'KETTLE', heading: '1 result', titles: ['Ember Vale'], why: 'a developer word in any case' },
    { query: ' quiet Harbour ', heading: '1 result', titles: ['Moss Harbor'], why: 'tagline words, trimmed' },
    { query: 'harbor tend', heading: '1 result', titles: ['Moss Harbor'], why: 'across title and tagline' },
    { query: 'e', heading: '6 results', titles: ['Moss Harbor', 'Ember Vale', 'Drift Lines', 'Hollow Keep', 'Pip and Pebble', 'Lanternfall'], why: 'every match in order, website games last' },
    { query: 'adventure', heading: '0 results', titles: [], why: 'genres are not searched' },
  ])('search "$query": $why', ({ query, heading, titles }) => {
    const { search, results, texts } = show();
    typeInto(search, query);
    expect(results()).toEqual({ heading, titles });
    expect(texts('.store-results p')).toEqual(heading === '0 results' ? ['Nothing matches. Try another name.'] : []);
  });

  it('finds games of the genre without a chip, and a website game, by search', () => {
    const { search, results } = show();
    typeInto(search, 'hollow');
    expect(results().titles).toEqual(['Hollow Keep']);
    typeInto(search, 'lantern');
    expect(results().titles).toEqual(['Lanternfall']);
  });

  it('features the first five of all games and lists at most four server games as new, newest first', () => {
    const { texts } = show();
    expect(texts('.blade .blade-hit').length).toBe(5);
    expect(texts('.blade-info .blade-name')).toEqual(['Moss Harbor']);
    expect(texts('.strip-list .strip-title')).toEqual(['Ember Vale', 'Pip and Pebble', 'Hollow Keep', 'Moss Harbor']);
    expect(texts('.store-catalog .capsule-title')).toEqual([...games, site].map((g) => g.title));
    expect(texts('.store-catalog .capsule.upcoming .badge')).toEqual(['Spring 2027']);
    expect(texts('section > h2')).toEqual(['New and updated', 'Browse the catalog']);
  });

  it('puts games without a readable date last in "New and updated", in the server’s order, never website games', () => {
    const few = [games[2]!, games[4]!, games[0]!];
    const { texts } = show({ games: few, upcoming: [site] });
    expect(texts('.strip-list .strip-title')).toEqual(['Moss Harbor', 'Drift Lines', 'Brick Yard']);
    // With fewer than five server games the website game is featured too.
    expect([...document.querySelectorAll('.blade-hit')].map((b) => b.getAttribute('aria-label'))).toEqual([
      'Open Drift Lines',
      'Show Brick Yard',
      'Show Moss Harbor',
      'Show Lanternfall',
    ]);
  });

  it('leaves out "New and updated" with only website games', () => {
    const { texts } = show({ games: [], upcoming: [site] });
    expect(texts('section > h2')).toEqual(['Browse the catalog']);
  });

  it('opens a game from every kind of card', () => {
    const { $, actions, search } = show();
    act(() => $<HTMLButtonElement>('.strip-list .strip')!.click());
    act(() => $<HTMLButtonElement>('.store-catalog .capsule')!.click());
    act(() => $<HTMLButtonElement>('.blade.open .blade-hit')!.click());
    typeInto(search, 'lantern');
    act(() => $<HTMLButtonElement>('.store-results .capsule')!.click());
    expect(actionCalls(actions)).toEqual([
      ['open', 'ember'],
      ['open', 'moss'],
      ['open', 'moss'],
      ['open', 'lantern'],
    ]);
  });

  it('shows the season’s hills and banner over the unfiltered store only', () => {
    season.on = true;
    const { $, chip } = show();
    expect([$('.store-top .winter'), $('.store-top .xmas-banner')].every(Boolean)).toBe(true);
    act(() => chip('Zen').click());
    expect([$('.store-top .winter'), $('.store-top .xmas-banner')]).toEqual([null, null]);
  });

  it('shows no festive pieces out of season', () => {
    const { $ } = show();
    expect([$('.winter'), $('.xmas-banner')]).toEqual([null, null]);
  });
});

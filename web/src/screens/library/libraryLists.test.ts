import { describe, expect, it } from 'vitest';
import type { InstalledGame } from '../../records/types';
import { testEntry, testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { libraryGames, newsGames, pendingUpdates, recentInstall, updateTotal } from './libraryLists';

const installedAt = (record: InstalledGame, at: number) => ({ ...record, installedAt: at });

describe('libraryGames', () => {
  it('holds server games and installed-only ones once each, by title in the default text order', () => {
    const library = testLibrary({
      games: [testGame('b', { title: 'Émber' }), testGame('a', { title: 'zephyr' }), testGame('c', { title: 'Anvil' })],
      installed: new Map([
        ['c', testInstalled('c')],
        ['gone', { ...testInstalled('gone'), title: 'Dusk' }],
      ]),
      upcoming: [testGame('site', { title: 'Aardvark', upcoming: 'Spring' })],
    });
    expect(libraryGames(library).map((game) => [game.id, game.title])).toEqual([
      ['c', 'Anvil'],
      ['gone', 'Dusk'],
      ['b', 'Émber'],
      ['a', 'zephyr'],
    ]);
  });
});

describe('pendingUpdates and updateTotal', () => {
  const library = testLibrary({
    games: [testGame('a', { latestVersion: '2.0' }), testGame('b', { latestVersion: '2.0' }), testGame('c', { latestVersion: '2.0' })],
    installed: new Map([
      ['b', testInstalled('b', '1.0')],
      ['a', testInstalled('a', '1.0')],
      ['c', testInstalled('c', '2.0')],
      ['gone', testInstalled('gone', '1.0')],
    ]),
  });

  it('lists installed games behind their server version in the installed order, except those a sync took up', () => {
    expect(pendingUpdates(library).map((game) => game.id)).toEqual(['b', 'a']);
    const queued = { ...library, progress: new Map([['b', testEntry('queued')]]) };
    expect(pendingUpdates(queued).map((game) => game.id)).toEqual(['a']);
  });

  it.each([
    { sizes: [], total: null },
    { sizes: [['a', 10]], total: null },
    { sizes: [['a', 10], ['b', 0]], total: 10 },
    { sizes: [['a', 10], ['b', 5], ['c', 99]], total: 15 },
  ] as { sizes: [string, number][]; total: number | null }[])('sizes $sizes give $total', ({ sizes, total }) => {
    expect(updateTotal(pendingUpdates(library), new Map(sizes))).toBe(total);
  });
});

describe('recentInstall', () => {
  it.each([
    { why: 'nothing installed', at: [], recent: null },
    { why: 'the latest time wins', at: [['a', 5], ['b', 9], ['c', 7]], recent: 'b' },
    { why: 'equal times keep the first', at: [['c', 9], ['a', 9]], recent: 'c' },
    { why: 'an installed-only game counts', at: [['a', 1], ['gone', 2]], recent: 'gone' },
  ] as { why: string; at: [string, number][]; recent: string | null }[])('$why', ({ at, recent }) => {
    const library = testLibrary({
      games: [testGame('a'), testGame('b'), testGame('c')],
      installed: new Map(at.map(([id, time]) => [id, installedAt(testInstalled(id), time)])),
    });
    const found = recentInstall(library);
    expect(found && [found.game.id, found.record.gameId]).toEqual(recent && [recent, recent]);
  });
});

describe('newsGames', () => {
  it('keeps games with notes, newest first, at most three, undated ones last in server order', () => {
    const games = [
      testGame('blank', { releaseNotes: ' \n ', updatedAt: '2026-12-01' }),
      testGame('undated-1', { releaseNotes: 'x', updatedAt: 'soon' }),
      testGame('old', { releaseNotes: 'x', updatedAt: '2025-01-01' }),
      testGame('missing', { releaseNotes: undefined as unknown as string, updatedAt: '2026-12-02' }),
      testGame('undated-2', { releaseNotes: 'x', updatedAt: '2026-02-31' }),
      testGame('new', { releaseNotes: 'x', updatedAt: '2026-11-30T23:00:00Z' }),
    ];
    expect(newsGames(games).map((game) => game.id)).toEqual(['new', 'old', 'undated-1']);
    expect(newsGames(games.slice(0, 2)).map((game) => game.id)).toEqual(['undated-1']);
    expect(newsGames([])).toEqual([]);
  });
});

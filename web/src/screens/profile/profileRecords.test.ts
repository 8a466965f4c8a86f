import { describe, expect, it } from 'vitest';
import type { InstalledGame } from '../../records/types';
import { testAccount } from '../../test/testProfile';
import { testEntry, testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { heroGame, installsNewestFirst, ownedGames, shownDate, signInMethods, waitingUpdates } from './profileRecords';

const installedAt = (gameId: string, at: number, version = '1.0.3'): InstalledGame => ({ ...testInstalled(gameId, version), installedAt: at });
const byId = (records: InstalledGame[]) => new Map(records.map((r) => [r.gameId, r]));

describe('the profile read from the records', () => {
  it('lists installs newest first, equal times in the order they came', () => {
    const library = testLibrary({ installed: byId([installedAt('a', 10), installedAt('b', 30), installedAt('c', 10), installedAt('d', 20)]) });
    expect(installsNewestFirst(library).map((r) => r.gameId)).toEqual(['b', 'd', 'a', 'c']);
  });

  it.each([
    { why: 'ownership unknown: none, though every game counts as owned elsewhere', owned: null, shown: [] },
    { why: 'in the server order, not the answer order', owned: new Map([['c', true], ['a', true]] as const), shown: ['a', 'c'] },
    { why: 'a game the server does not list is left out', owned: new Map([['zz', true]] as const), shown: [] },
  ])('owned games: $why', ({ owned, shown }) => {
    const library = testLibrary({ games: ['a', 'b', 'c'].map((id) => testGame(id)), owned });
    expect(ownedGames(library).map((g) => g.id)).toEqual(shown);
  });

  it('counts an update as waiting only for a game with a newer version and no sync of its own', () => {
    const installs = [installedAt('old', 1, '1.0.0'), installedAt('queued', 1, '1.0.0'), installedAt('current', 1), installedAt('gone', 1, '0.1')];
    const library = testLibrary({
      games: ['old', 'queued', 'current'].map((id) => testGame(id)),
      installed: byId(installs),
      progress: new Map([['queued', testEntry('queued', { gameId: 'queued' })]]),
    });
    // "gone" is no longer listed: its own record is all there is, so it is up to date.
    expect(waitingUpdates(installs, library)).toBe(1);
  });

  it.each([
    { why: 'the newest install', installs: [installedAt('b', 2), installedAt('a', 1)], owned: ['c'], hero: 'b' },
    { why: 'an install the server no longer lists, as its own record', installs: [installedAt('gone', 2)], owned: ['c'], hero: 'gone' },
    { why: 'no install: the first owned game', installs: [], owned: ['c', 'a'], hero: 'c' },
    { why: 'neither: none', installs: [], owned: [], hero: undefined },
  ])('the header game: $why', ({ installs, owned, hero }) => {
    const games = ['a', 'b', 'c'].map((id) => testGame(id));
    const library = testLibrary({ games, installed: byId(installs) });
    const ownedList = owned.map((id) => games.find((g) => g.id === id)!);
    expect(heroGame(installs, ownedList, library)?.id).toBe(hero);
  });

  it.each([
    { why: 'the password first, then each identity in order', hasPassword: true, ids: ['google', 'facebook'], shown: ['password', 'google', 'facebook'] },
    { why: 'no password: the identities alone', hasPassword: false, ids: ['google'], shown: ['google'] },
    { why: 'a password alone', hasPassword: true, ids: [], shown: ['password'] },
  ])('sign-in methods: $why', ({ hasPassword, ids, shown }) => {
    const account = testAccount({ hasPassword, identities: ids.map((provider) => ({ provider, email: `${provider}@mail.test`, linkedAt: 5 })) });
    const methods = signInMethods(account);
    expect(methods.map((m) => m.provider)).toEqual(shown);
    expect(methods.find((m) => m.provider === 'password')?.email ?? '').toBe('');
  });

  it.each([
    { seconds: 1_767_225_600, shown: true, why: 'a real date' },
    { seconds: 0, shown: false, why: 'the server gave none' },
    { seconds: -5, shown: false, why: 'before 1970' },
    { seconds: 1e16, shown: false, why: 'beyond any date' },
  ])('a time of $seconds is shown: $shown ($why)', ({ seconds, shown }) => {
    expect(shownDate(seconds) !== null).toBe(shown);
  });
});

import type { AccountUser } from '../../account';
import { findGame } from '../../records/findGame';
import { libraryState } from '../../records/gameState';
import { dateFromUnixSeconds } from '../../records/unixDate';
import type { Game, InstalledGame, Library } from '../../records/types';

// What the profile page reads out of the root's records; every render reads them afresh.

export function installsNewestFirst(library: Library): InstalledGame[] {
  return [...library.installed.values()].sort((a, b) => b.installedAt - a.installedAt);
}

// Only what the ownership answer names: while it is unknown the list is empty, although
// every game counts as owned elsewhere then.
export function ownedGames(library: Library): Game[] {
  const owned = library.owned;
  return owned === null ? [] : library.games.filter((game) => owned.get(game.id) === true);
}

export function waitingUpdates(installs: InstalledGame[], library: Library): number {
  return installs.filter((record) => {
    const game = findGame(library, record.gameId);
    return game !== undefined && libraryState(game, library) === 'update';
  }).length;
}

// The game whose picture and accent the header takes.
export function heroGame(installs: InstalledGame[], owned: Game[], library: Library): Game | undefined {
  const newest = installs[0];
  return (newest && findGame(library, newest.gameId)) ?? owned[0];
}

export interface SignInMethod {
  provider: string;
  email: string;
}

export function signInMethods(account: AccountUser): SignInMethod[] {
  const password = account.hasPassword ? [{ provider: 'password', email: '' }] : [];
  return [...password, ...account.identities.map(({ provider, email }) => ({ provider, email }))];
}

// Providers the page knows by name; only these become a class, so that an id from the
// server cannot take on the look of some other part of the page.
export const KNOWN_PROVIDERS = ['google', 'facebook', 'password'] as const;

export function isKnownProvider(provider: string): boolean {
  return (KNOWN_PROVIDERS as readonly string[]).includes(provider);
}

// An account or install time above 0 that makes a real date, else none.
export function shownDate(seconds: number): Date | null {
  return seconds > 0 ? dateFromUnixSeconds(seconds) : null;
}

import { findGame } from '../../records/findGame';
import { gameState } from '../../records/gameState';
import { readDate } from '../../records/readDate';
import type { Game, InstalledGame, Library } from '../../records/types';

type Known = Pick<Library, 'games' | 'installed'>;

// Every server game and every installed one, each once, by title. Website-only games
// are not in the library.
export function libraryGames(library: Known): Game[] {
  const ids = new Set([...library.games.map((game) => game.id), ...library.installed.keys()]);
  const games = [...ids].flatMap((id) => findGame(library, id) ?? []);
  return games.sort((a, b) => a.title.localeCompare(b.title));
}

// Installed games whose server game names another version and that no sync has taken up.
export function pendingUpdates(library: Pick<Library, 'games' | 'installed' | 'progress'>): Game[] {
  return [...library.installed.values()].flatMap((record) => {
    const game = findGame(library, record.gameId);
    return game && gameState(game, record, library.progress.get(record.gameId)) === 'update' ? [game] : [];
  });
}

// What the pending updates download together, or null until every size is known.
export function updateTotal(pending: readonly Game[], updateSizes: Library['updateSizes']): number | null {
  let total = 0;
  for (const game of pending) {
    const size = updateSizes.get(game.id);
    if (size === undefined) return null;
    total += size;
  }
  return total;
}

// The latest install; of equal times the first in the installed list.
export function recentInstall(library: Known): { game: Game; record: InstalledGame } | null {
  let latest: InstalledGame | null = null;
  for (const record of library.installed.values()) {
    if (latest === null || record.installedAt > latest.installedAt) latest = record;
  }
  const game = latest && findGame(library, latest.gameId);
  return latest && game ? { game, record: latest } : null;
}

// Server games with release notes, newest first, at most three. Games without a readable
// date follow in the server's order.
export function newsGames(games: readonly Game[]): Game[] {
  const dated = games
    .filter((game) => (game.releaseNotes ?? '').trim() !== '')
    .map((game) => ({ game, time: readDate(game.updatedAt)?.getTime() ?? null }));
  const known = dated.filter((entry) => entry.time !== null).sort((a, b) => b.time! - a.time!);
  const unknown = dated.filter((entry) => entry.time === null);
  return [...known, ...unknown].slice(0, 3).map((entry) => entry.game);
}

import { readDate } from '../../records/readDate';
import type { Game } from '../../records/types';

// Plain character-code order, the same in every language: upper-case initials come first.
function byCodeUnits(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

/** The distinct non-empty genres of the games, in character-code order. */
export function storeGenres(games: readonly Game[]): string[] {
  return [...new Set(games.map((game) => game.genre).filter((genre) => genre !== ''))].sort(byCodeUnits);
}

/** The games of the genre, when one is chosen, whose title, tagline or developer holds the
 *  search text in any letter case. The text comes trimmed and lower-cased. */
export function storeMatches(games: readonly Game[], query: string, genre: string | null): Game[] {
  return games.filter(
    (game) =>
      (genre === null || game.genre === genre) &&
      `${game.title} ${game.tagline} ${game.developer}`.toLowerCase().includes(query),
  );
}

/** The most recently updated server games, newest first; games without a readable date
 *  come last, in the server's order. */
export function newestGames(games: readonly Game[], count: number): Game[] {
  const dated = games.map((game) => ({ game, time: readDate(game.updatedAt)?.getTime() ?? null }));
  // Array sort is stable, so equal times and the undated keep the server's order.
  dated.sort((a, b) => {
    if (a.time === null || b.time === null) return a.time === null ? (b.time === null ? 0 : 1) : -1;
    return b.time - a.time;
  });
  return dated.slice(0, count).map(({ game }) => game);
}

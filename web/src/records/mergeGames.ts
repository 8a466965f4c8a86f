import type { Game, InstalledGame } from './types';

export interface CatalogueSources {
  // The server's games, in its order.
  games: readonly Game[];
  // The website's games, in its order.
  siteGames: readonly Game[];
  installed: ReadonlyMap<string, InstalledGame>;
  // null while ownership is unknown.
  owned: ReadonlyMap<string, true> | null;
}

// The server games the pages show: one the website says is not out yet carries the website's
// release text, unless the user owns it (or ownership is unknown) or has it installed.
export function mergedGames({ games, siteGames, installed, owned }: CatalogueSources): Game[] {
  const unreleased = new Map(siteGames.filter((g) => g.unreleased === true).map((g) => [g.id, g]));
  return games.map((game) => {
    const site = unreleased.get(game.id);
    if (!site || owned === null || owned.get(game.id) === true || installed.has(game.id)) return game;
    return site.upcoming === undefined ? game : { ...game, upcoming: site.upcoming };
  });
}

// The website's games the server does not list, in the website's order.
export function websiteOnlyGames(games: readonly Game[], siteGames: readonly Game[]): Game[] {
  const listed = new Set(games.map((g) => g.id));
  return siteGames.filter((g) => !listed.has(g.id));
}

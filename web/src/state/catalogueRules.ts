import { translate } from '../i18n';
import type { Game, InstalledGame } from '../records/types';

export type CatalogueState = { state: 'loading' } | { state: 'ready' } | { state: 'offline'; reason: string };

// game id → latestVersion of the last catalogue applied; null before the first.
export type LatestSeen = ReadonlyMap<string, string> | null;

export function latestSeenOf(games: readonly Game[]): LatestSeen {
  return new Map(games.map((game) => [game.id, game.latestVersion]));
}

// The toast a new catalogue earns: installed games whose version moved since the last one.
// The first catalogue, games new to the list and games not installed say nothing.
export function versionToast(
  seen: LatestSeen,
  games: readonly Game[],
  installed: ReadonlyMap<string, InstalledGame>,
  autoUpdate: boolean,
): string | null {
  if (seen === null) return null;
  const moved = games.filter((game) => {
    const before = seen.get(game.id);
    return before !== undefined && before !== '' && before !== game.latestVersion && installed.has(game.id);
  });
  const [only] = moved;
  if (moved.length === 1 && only) {
    const values = { title: only.title, version: only.latestVersion };
    return translate(autoUpdate ? 'app.gameOutUpdating' : 'app.gameOut', values);
  }
  if (moved.length >= 2) return translate(autoUpdate ? 'app.updatesOutUpdating' : 'app.updatesOut', { count: moved.length });
  return null;
}

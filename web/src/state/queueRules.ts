import { isActivePhase } from '../records/gameState';
import { byQueuedAt } from '../records/queueOrder';
import type { Game, InstalledGame, ProgressEntry } from '../records/types';
import type { LauncherUpdatePhase } from './useLauncherUpdater';

// The download queue's decisions, free of React and of the bridge: each takes the latest
// progress map and answers the next one (the same map when nothing changes) or what to do.
// Queued games are progress entries with phase "queued"; the queue has no store of its own.

export type ProgressMap = ReadonlyMap<string, ProgressEntry>;

function isBusy(entry: ProgressEntry | undefined): boolean {
  return entry !== undefined && (entry.phase === 'queued' || isActivePhase(entry));
}

// Page-made entries keep the bytes of the entry they replace and clear everything else.
function pageEntry(previous: ProgressEntry | undefined, gameId: string, phase: 'queued' | 'preparing'): ProgressEntry {
  return {
    gameId,
    phase,
    doneBytes: previous?.doneBytes ?? 0,
    totalBytes: previous?.totalBytes ?? 0,
    speedBps: 0,
    file: '',
    message: null,
  };
}

export function enqueueEntry(progress: ProgressMap, gameId: string, verify: boolean, now: number): ProgressMap {
  const previous = progress.get(gameId);
  if (isBusy(previous)) return progress;
  const next = new Map(progress);
  next.set(gameId, { ...pageEntry(previous, gameId, 'queued'), queuedAt: now, verify });
  return next;
}

// The page-made "preparing" entry marks the game active before the native side reports.
export function startEntry(progress: ProgressMap, gameId: string): ProgressMap {
  const next = new Map(progress);
  next.set(gameId, pageEntry(progress.get(gameId), gameId, 'preparing'));
  return next;
}

export function removeEntry(progress: ProgressMap, gameId: string): ProgressMap {
  if (!progress.has(gameId)) return progress;
  const next = new Map(progress);
  next.delete(gameId);
  return next;
}

// A queued game with bytes on disk stays visible as paused; one without simply leaves.
export function dequeueEntry(progress: ProgressMap, gameId: string): ProgressMap {
  const entry = progress.get(gameId);
  if (entry?.phase !== 'queued') return progress;
  if (entry.doneBytes <= 0) return removeEntry(progress, gameId);
  const { queuedAt: _dropped, ...rest } = entry;
  const next = new Map(progress);
  next.set(gameId, { ...rest, phase: 'paused' });
  return next;
}

export interface RunnerContext {
  signedIn: boolean;
  launcherPhase: LauncherUpdatePhase;
}

// The launcher's own update ends in a restart that would cut any sync started meanwhile.
function launcherBusy(phase: LauncherUpdatePhase): boolean {
  return phase === 'downloading' || phase === 'installing';
}

// The queued game to start now, or null; the pages list waiting games in the same order.
export function nextToStart(progress: ProgressMap, context: RunnerContext): { gameId: string; verify: boolean } | null {
  if (!context.signedIn || launcherBusy(context.launcherPhase)) return null;
  let chosen: ProgressEntry | null = null;
  for (const entry of progress.values()) {
    if (isActivePhase(entry)) return null;
    if (entry.phase === 'queued' && (chosen === null || byQueuedAt(entry, chosen) < 0)) {
      chosen = entry;
    }
  }
  return chosen ? { gameId: chosen.gameId, verify: chosen.verify ?? false } : null;
}

export function titleOf(gameId: string, games: readonly Game[], installed: ReadonlyMap<string, InstalledGame>): string {
  return games.find((g) => g.id === gameId)?.title ?? installed.get(gameId)?.title ?? gameId;
}

export interface CatalogueView {
  games: readonly Game[];
  installed: ReadonlyMap<string, InstalledGame>;
  // null while ownership is unknown, when every game counts as owned.
  owned: ReadonlyMap<string, true> | null;
}

// Installed games whose server game has another version, in the installed map's order.
export function outdatedGames(view: CatalogueView, ownedOnly: boolean): { game: Game; installed: InstalledGame }[] {
  const found: { game: Game; installed: InstalledGame }[] = [];
  for (const record of view.installed.values()) {
    const game = view.games.find((g) => g.id === record.gameId);
    if (!game || game.latestVersion === record.version) continue;
    if (ownedOnly && view.owned !== null && view.owned.get(game.id) !== true) continue;
    found.push({ game, installed: record });
  }
  return found;
}

// The updates the page queues by itself: each version of a game at most once per page life,
// and never over a game that has any entry (the user's own download, pause or failure).
export function automaticUpdates(
  view: CatalogueView,
  progress: ProgressMap,
  queuedKeys: ReadonlySet<string>,
): { game: Game; key: string }[] {
  return outdatedGames(view, true)
    .filter(({ game }) => !progress.has(game.id))
    .map(({ game }) => ({ game, key: `${game.id}@${game.latestVersion}` }))
    .filter(({ key }) => !queuedKeys.has(key));
}

// The update sizes to ask for: one request per installed and latest version pair.
export function sizeRequests(
  view: CatalogueView,
  askedKeys: ReadonlyMap<string, string>,
): { gameId: string; key: string }[] {
  return outdatedGames(view, true)
    .map(({ game, installed }) => ({ gameId: game.id, key: `${installed.version}>${game.latestVersion}` }))
    .filter(({ gameId, key }) => askedKeys.get(gameId) !== key);
}

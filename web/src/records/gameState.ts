import type { Game, InstalledGame, Library, ProgressEntry } from './types';

export type GameState = 'queued' | 'busy' | 'paused' | 'error' | 'ready' | 'update' | 'available';

export function isActivePhase(entry: ProgressEntry): boolean {
  return entry.phase === 'preparing' || entry.phase === 'downloading' || entry.phase === 'installing';
}

// While ownership is unknown every game counts as owned.
export function isOwned(library: Library, gameId: string): boolean {
  return library.owned === null || library.owned.get(gameId) === true;
}

// The first match wins: what a sync is doing outranks what is on disk.
export function gameState(game: Game, installed?: InstalledGame, entry?: ProgressEntry): GameState {
  if (entry) {
    if (entry.phase === 'queued') return 'queued';
    if (isActivePhase(entry)) return 'busy';
    if (entry.phase === 'paused') return 'paused';
    if (entry.phase === 'error') return 'error';
  }
  if (installed) return installed.version === game.latestVersion ? 'ready' : 'update';
  return 'available';
}

// The state of a game with its installed record and progress entry from the library.
export function libraryState(game: Game, library: Library): GameState {
  return gameState(game, library.installed.get(game.id), library.progress.get(game.id));
}

export function hasUpdate(game: Game, library: Library): boolean {
  return libraryState(game, library) === 'update';
}

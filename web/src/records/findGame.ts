import type { Game, InstalledGame, Library } from './types';

// A game the server no longer lists but that is still on this computer.
export function installedOnlyGame(record: InstalledGame): Game {
  return {
    id: record.gameId,
    title: record.title,
    tagline: '',
    description: '',
    developer: '',
    genre: '',
    accent: '#ffb627',
    latestVersion: record.version,
    sizeBytes: record.sizeBytes,
    releaseNotes: '',
    updatedAt: '',
    coverUrl: '',
    heroUrl: '',
  };
}

// A server game, else an installed one; website-only games are not found here.
export function findGame(
  library: { games: readonly Game[]; installed: Library['installed'] },
  gameId: string,
): Game | undefined {
  const game = library.games.find((candidate) => candidate.id === gameId);
  if (game) return game;
  const installed = library.installed.get(gameId);
  return installed ? installedOnlyGame(installed) : undefined;
}

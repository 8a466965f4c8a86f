// Small records for tests; each takes what its test changes.
import type { Game, InstalledGame, Library, ProgressEntry, SyncProgress } from '../records/types';

export function testGame(id: string, overrides: Partial<Game> = {}): Game {
  return {
    id,
    title: `Game ${id}`,
    tagline: '',
    description: '',
    developer: 'Quillmarsh Studio',
    genre: 'Puzzle',
    accent: '#ff5d73',
    latestVersion: '1.0.3',
    sizeBytes: 375809638,
    releaseNotes: '',
    updatedAt: '2026-11-02T10:00:00Z',
    coverUrl: '',
    heroUrl: '',
    ...overrides,
  };
}

export function testInstalled(gameId: string, version = '1.0.3'): InstalledGame {
  return {
    gameId,
    title: `Installed ${gameId}`,
    version,
    executable: 'Game',
    installPath: `/home/you/QVX Games/${gameId}`,
    sizeBytes: 360710144,
    installedAt: 1767225600,
  };
}

export function testEntry(phase: ProgressEntry['phase'], overrides: Partial<ProgressEntry> = {}): ProgressEntry {
  return {
    gameId: 'g',
    phase,
    doneBytes: 0,
    totalBytes: 0,
    speedBps: 0,
    file: '',
    message: null,
    ...overrides,
  };
}

export function testLibrary(overrides: Partial<Library> = {}): Library {
  return {
    games: [],
    upcoming: [],
    installed: new Map(),
    progress: new Map(),
    serverUrl: 'https://api.example.com',
    updateSizes: new Map(),
    completed: [],
    speedHistory: [],
    owned: null,
    ...overrides,
  };
}

// A `sync-progress` report of a game in a phase, with no bytes unless given.
export function testReport(gameId: string, phase: SyncProgress['phase'], more: Partial<SyncProgress> = {}): SyncProgress {
  return { gameId, phase, doneBytes: 0, totalBytes: 0, speedBps: 0, file: '', message: null, ...more };
}

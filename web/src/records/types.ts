// The records the interface exchanges with the native side and hands to its pages.
// Readers in this folder make server data fit these shapes before any page sees it.

export interface Settings {
  serverUrl: string;
  installDir: string;
  autoUpdate: boolean;
}

export interface InstalledGame {
  gameId: string;
  title: string;
  version: string;
  executable: string;
  installPath: string;
  sizeBytes: number;
  installedAt: number;
}

export type SyncPhase =
  | 'preparing'
  | 'downloading'
  | 'installing'
  | 'done'
  | 'paused'
  | 'cancelled'
  | 'error';

export interface SyncOutcome {
  kind: 'installed' | 'updated' | 'verified' | 'repaired';
  version: string;
  changed: number;
  bytes: number;
}

// The payload of the `sync-progress` event. The preview's simulated reports leave out
// `code` and `outcome`; readers treat missing keys as null.
export interface SyncProgress {
  gameId: string;
  phase: SyncPhase;
  doneBytes: number;
  totalBytes: number;
  speedBps: number;
  file: string;
  message: string | null;
  code?: 'signed_out' | 'not_owned' | null;
  outcome?: SyncOutcome | null;
}

// A progress map value: an event as received, or an entry the page makes itself.
export interface ProgressEntry extends Omit<SyncProgress, 'phase'> {
  phase: SyncPhase | 'queued';
  queuedAt?: number;
  verify?: boolean;
}

export interface Game {
  id: string;
  title: string;
  tagline: string;
  description: string;
  developer: string;
  genre: string;
  accent: string;
  latestVersion: string;
  sizeBytes: number;
  releaseNotes: string;
  updatedAt: string;
  coverUrl: string;
  heroUrl: string;
  priceNow?: number;
  upcoming?: string;
  unreleased?: boolean;
}

// One element of a game's release list, newest first.
export interface Release {
  version: string;
  notes: string;
  sizeBytes: number;
  publishedAt: string;
}

// One finished sync, as the downloads page lists it.
export interface CompletionEntry {
  gameId: string;
  message: string;
  at: number;
}

// What the root hands to every page. Maps are keyed by game id: a plain object would list
// numeric ids such as "2048" first and answer for names like "constructor".
export interface Library {
  // The merged server games, in the order of the server's list.
  games: Game[];
  // The website-only games, in the order of the website's list.
  upcoming: Game[];
  installed: ReadonlyMap<string, InstalledGame>;
  progress: ReadonlyMap<string, ProgressEntry>;
  // The API server's base address.
  serverUrl: string;
  // Bytes each pending update downloads; an id is present only while its size is known.
  updateSizes: ReadonlyMap<string, number>;
  // At most 12, newest first, at most one per game.
  completed: CompletionEntry[];
  // At most 90 speed samples (bytes per second) of the active download, oldest first.
  speedHistory: number[];
  // null while ownership is unknown, when every game counts as owned.
  owned: ReadonlyMap<string, true> | null;
}

// What every page can do.
export interface Actions {
  open(gameId: string): void;
  install(game: Game): void;
  repair(game: Game): void;
  updateAll(): void;
  dequeue(gameId: string): void;
  pause(gameId: string): void;
  cancel(gameId: string): void;
  uninstall(game: Game): void;
  launch(game: Game): void;
  buy(game: Game): void;
}

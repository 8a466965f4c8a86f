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
export interface ProgressEntry {
  gameId: string;
  phase: SyncPhase | 'queued';
  doneBytes: number;
  totalBytes: number;
  speedBps: number;
  file: string;
  message: string | null;
  code?: 'signed_out' | 'not_owned' | null;
  outcome?: SyncOutcome | null;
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

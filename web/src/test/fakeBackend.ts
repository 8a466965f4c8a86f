import type { Backend, ProgressListener } from '../bridge/Backend';
import type { InstalledGame, Settings, SyncProgress } from '../records/types';

export interface FakeBackend extends Backend {
  // What the page asked of the native side, oldest first ("get_installed", "start_sync a").
  log: string[];
  // Sends a `sync-progress` report to the page.
  emit(report: SyncProgress): void;
}

type Answers = Partial<{
  getSettings: () => Promise<Settings>;
  getInstalled: () => Promise<InstalledGame[]>;
  fetchGames: () => Promise<unknown[]>;
  fetchSiteCatalog: (siteUrl: string) => Promise<string>;
  updateSize: (gameId: string) => Promise<unknown>;
  startSync: (gameId: string) => Promise<null>;
  uninstall: (gameId: string) => Promise<null>;
  launch: (gameId: string) => Promise<null>;
}>;

/** A native side that answers as each test scripts it and keeps a log of what it was asked. */
export function fakeBackend(settings: Settings, answers: Answers = {}): FakeBackend {
  const log: string[] = [];
  const listeners = new Set<ProgressListener>();
  const ok = async () => null;
  return {
    log,
    emit: (report) => listeners.forEach((listener) => listener(structuredClone(report))),
    getSettings: () => (log.push('get_settings'), (answers.getSettings ?? (async () => settings))()),
    saveSettings: async (next) => next,
    getInstalled: () => (log.push('get_installed'), (answers.getInstalled ?? (async () => []))()),
    fetchGames: () => (log.push('fetch_games'), (answers.fetchGames ?? (async () => []))()),
    fetchSiteCatalog: (siteUrl) => (log.push(`fetch_site_catalog ${siteUrl}`), (answers.fetchSiteCatalog ?? (async () => ''))(siteUrl)),
    fetchReleases: async () => [],
    updateSize: (gameId, token) => (
      log.push(`update_size ${gameId} token=${token}`), (answers.updateSize ?? (async () => ({ downloadBytes: 1 })))(gameId)
    ),
    startSync: (gameId, _title, { token, verify }) => (
      log.push(`start_sync ${gameId} token=${token} verify=${verify}`), (answers.startSync ?? ok)(gameId)
    ),
    pauseSync: (gameId) => (log.push(`pause_sync ${gameId}`), ok()),
    cancelSync: (gameId) => (log.push(`cancel_sync ${gameId}`), ok()),
    uninstall: (gameId) => (log.push(`uninstall ${gameId}`), (answers.uninstall ?? ok)(gameId)),
    launch: (gameId, token) => (log.push(`launch ${gameId} token=${token}`), (answers.launch ?? ok)(gameId)),
    openUrl: (url) => (log.push(`open_url ${url}`), ok()),
    onProgress: async (listener) => {
      log.push('listen sync-progress');
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    pickFolder: async () => null,
    minimize: () => {},
    toggleMaximize: () => {},
    close: () => void log.push('close'),
  };
}

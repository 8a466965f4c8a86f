import type { Backend, ProgressListener } from '../bridge/Backend';
import type { LauncherOffer, LauncherProgressListener } from '../bridge/launcherUpdate';
import type { InstalledGame, Settings, SyncProgress } from '../records/types';

export interface FakeBackend extends Backend {
  // What the page asked of the native side, oldest first ("get_installed", "start_sync a").
  log: string[];
  // Sends a `sync-progress` report to the page.
  emit(report: SyncProgress): void;
}

// Each answer is looked up when the call comes, so a test may change one midway.
export type Answers = Partial<{
  getSettings: () => Promise<Settings>;
  saveSettings: (settings: Settings) => Promise<Settings>;
  getInstalled: () => Promise<InstalledGame[]>;
  fetchGames: () => Promise<unknown[]>;
  fetchSiteCatalog: (siteUrl: string) => Promise<string>;
  fetchReleases: (gameId: string) => Promise<unknown[]>;
  updateSize: (gameId: string) => Promise<unknown>;
  startSync: (gameId: string) => Promise<null>;
  uninstall: (gameId: string) => Promise<null>;
  launch: (gameId: string) => Promise<null>;
  openUrl: (url: string) => Promise<null>;
  pickFolder: () => Promise<string | null>;
  // The launcher's own updates, as the shell offers them; without this the fake is a
  // browser page, where the launcher cannot update itself.
  canUpdateLauncher: boolean;
  launcherVersion: () => Promise<string>;
  checkLauncherUpdate: () => Promise<LauncherOffer | null>;
  installLauncherUpdate: (version: string, onProgress: LauncherProgressListener) => Promise<null>;
  restartLauncher: () => Promise<null>;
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
    saveSettings: (next) => (log.push('save_settings'), (answers.saveSettings ?? (async (s: Settings) => s))(next)),
    getInstalled: () => (log.push('get_installed'), (answers.getInstalled ?? (async () => []))()),
    fetchGames: () => (log.push('fetch_games'), (answers.fetchGames ?? (async () => []))()),
    fetchSiteCatalog: (siteUrl) => (log.push(`fetch_site_catalog ${siteUrl}`), (answers.fetchSiteCatalog ?? (async () => ''))(siteUrl)),
    fetchReleases: (gameId) => (log.push(`fetch_releases ${gameId}`), (answers.fetchReleases ?? (async () => []))(gameId)),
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
    openUrl: (url) => (log.push(`open_url ${url}`), (answers.openUrl ?? ok)(url)),
    onProgress: async (listener) => {
      log.push('listen sync-progress');
      listeners.add(listener);
      return () => {
        log.push('unlisten sync-progress');
        listeners.delete(listener);
      };
    },
    pickFolder: () => (log.push('pick_folder'), (answers.pickFolder ?? (async () => null))()),
    minimize: () => void log.push('minimize'),
    toggleMaximize: () => void log.push('toggle_maximize'),
    close: () => void log.push('close'),
    get canUpdateLauncher() {
      return answers.canUpdateLauncher ?? false;
    },
    launcherVersion: () => (log.push('app:version'), (answers.launcherVersion ?? (async () => ''))()),
    checkLauncherUpdate: (timeoutMs) => (
      log.push(`updater:check timeout=${timeoutMs}`), (answers.checkLauncherUpdate ?? (async () => null))()
    ),
    installLauncherUpdate: (version, onProgress) => (
      log.push(`updater:download_and_install ${version}`), (answers.installLauncherUpdate ?? ok)(version, onProgress)
    ),
    restartLauncher: () => (log.push('process:restart'), (answers.restartLauncher ?? ok)()),
  };
}

import type { InstalledGame, Release, Settings, SyncProgress } from '../records/types';
import type { Backend, ProgressListener, SyncOptions } from './Backend';
import type { LauncherProgressListener } from './launcherUpdate';
import { previewSettings, sampleGames, sampleInstalled, sampleReleases } from './previewSamples';
import { webAddress } from './webAddress';

// 42 MiB per second, reported four times a second.
const RATE_BPS = 44_040_192;
const TICK_MS = 250;
const BYTES_PER_TICK = RATE_BPS / 4;

const LAUNCH_REFUSAL = 'Games can only be started from the QVX app, not from the browser preview.';

const gameById = (gameId: string) => sampleGames.find((game) => game.id === gameId);

// An in-memory imitation of the native side for an ordinary browser: sample games, a preset
// installed list and a simulated download. Everything is lost when the page reloads.
export class PreviewBackend implements Backend {
  #settings: Settings = { ...previewSettings };
  readonly #installed = new Map<string, InstalledGame>();
  readonly #timers = new Map<string, ReturnType<typeof setInterval>>();
  readonly #progress = new Map<string, number>();
  readonly #listeners = new Set<ProgressListener>();

  constructor() {
    for (const { gameId, version } of sampleInstalled) this.#install(gameId, version);
  }

  readonly getSettings = () => Promise.resolve(this.#settings);

  readonly saveSettings = (settings: Settings) => {
    this.#settings = settings;
    return Promise.resolve(settings);
  };

  readonly fetchGames = () => Promise.resolve<unknown[]>([...sampleGames]);
  readonly fetchSiteCatalog = (_siteUrl: string) => Promise.resolve('');
  readonly getInstalled = () => Promise.resolve([...this.#installed.values()]);

  readonly fetchReleases = (gameId: string) => {
    const releases = sampleReleases.get(gameId);
    if (releases) return Promise.resolve<unknown[]>([...releases]);
    const game = gameById(gameId);
    if (!game) return Promise.resolve<unknown[]>([]);
    const only: Release = {
      version: game.latestVersion,
      notes: game.releaseNotes,
      sizeBytes: game.sizeBytes,
      publishedAt: game.updatedAt,
    };
    return Promise.resolve<unknown[]>([only]);
  };

  readonly updateSize = (gameId: string, _token: string | null) => {
    const game = gameById(gameId);
    const size = game?.sizeBytes ?? 0;
    return Promise.resolve<unknown>({
      from: this.#installed.get(gameId)?.version ?? '',
      to: game?.latestVersion ?? '',
      downloadBytes: Math.round(size * 0.06),
      totalBytes: size,
      changed: 3,
      added: 1,
      removed: 0,
    });
  };

  readonly startSync = (gameId: string, _title: string, _options: SyncOptions) => {
    const game = gameById(gameId);
    if (game && !this.#timers.has(gameId)) {
      const size = game.sizeBytes;
      const timer = setInterval(() => {
        const done = Math.min(size, (this.#progress.get(gameId) ?? 0) + BYTES_PER_TICK);
        const finished = done >= size;
        if (finished) {
          this.#stop(gameId);
          this.#progress.delete(gameId);
          this.#install(gameId);
        } else {
          this.#progress.set(gameId, done);
        }
        this.#report({
          gameId,
          phase: finished ? 'done' : 'downloading',
          doneBytes: done,
          totalBytes: size,
          speedBps: finished ? 0 : RATE_BPS * (0.85 + Math.random() * 0.3),
          file: 'assets/world.pak',
          message: null,
        });
      }, TICK_MS);
      this.#timers.set(gameId, timer);
    }
    return Promise.resolve(null);
  };

  // A paused simulation keeps its count, so the next start continues from there.
  readonly pauseSync = (gameId: string) => {
    this.#stop(gameId);
    this.#report({
      gameId,
      phase: 'paused',
      doneBytes: this.#progress.get(gameId) ?? 0,
      totalBytes: gameById(gameId)?.sizeBytes ?? 0,
      speedBps: 0,
      file: '',
      message: null,
    });
    return Promise.resolve(null);
  };

  readonly cancelSync = (gameId: string) => {
    this.#stop(gameId);
    this.#progress.delete(gameId);
    this.#report({ gameId, phase: 'cancelled', doneBytes: 0, totalBytes: 0, speedBps: 0, file: '', message: null });
    return Promise.resolve(null);
  };

  readonly uninstall = (gameId: string) => {
    this.#installed.delete(gameId);
    return Promise.resolve(null);
  };

  // A plain text, as the shell rejects: errorText shows it unchanged.
  readonly launch = (_gameId: string, _token: string | null) => Promise.reject<null>(LAUNCH_REFUSAL);

  readonly openUrl = (url: string) => {
    const checked = webAddress(url);
    if (!checked.ok) return Promise.reject<null>(checked.error);
    window.open(checked.address, '_blank', 'noopener');
    return Promise.resolve(null);
  };

  readonly onProgress = (listener: ProgressListener) => {
    this.#listeners.add(listener);
    return Promise.resolve(() => {
      this.#listeners.delete(listener);
    });
  };

  readonly pickFolder = () => Promise.resolve(null);
  readonly minimize = () => {};
  readonly toggleMaximize = () => {};
  readonly close = () => {};

  // Only the shell can replace the launcher; here nothing is checked.
  readonly canUpdateLauncher = false;
  readonly launcherVersion = () => Promise.resolve('');
  readonly checkLauncherUpdate = (_timeoutMs: number) => Promise.resolve(null);
  readonly installLauncherUpdate = (_version: string, _onProgress: LauncherProgressListener) => Promise.resolve(null);
  readonly restartLauncher = () => Promise.resolve(null);

  #install(gameId: string, version?: string) {
    const game = gameById(gameId);
    if (!game) return;
    this.#installed.set(gameId, {
      gameId,
      title: game.title,
      version: version ?? game.latestVersion,
      executable: 'Game.exe',
      installPath: `${this.#settings.installDir}/${gameId}`,
      sizeBytes: game.sizeBytes,
      installedAt: Math.floor(Date.now() / 1000),
    });
  }

  #stop(gameId: string) {
    clearInterval(this.#timers.get(gameId));
    this.#timers.delete(gameId);
  }

  // In subscription order, synchronously; like the shell, one listener that throws does not
  // keep the report from the others.
  #report(progress: SyncProgress) {
    for (const listener of [...this.#listeners]) {
      try {
        listener(progress);
      } catch (error) {
        console.error(error);
      }
    }
  }
}

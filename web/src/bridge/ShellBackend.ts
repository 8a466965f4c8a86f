import { translate } from '../i18n';
import type { InstalledGame, Settings, SyncProgress } from '../records/types';
import type { Backend, ProgressListener, SyncOptions } from './Backend';
import { readLauncherOffer, readLauncherProgress, type LauncherProgressListener } from './launcherUpdate';
import type { ShellBridge } from './shell';

const ignore = () => {};

// Each install reports on a channel of its own, so a late event of an earlier attempt
// never reaches a later one.
let updateChannels = 0;

// Every operation is one call into the shell, its arguments passed as the caller gave them
// and its rejection passed on untouched: the native side checks and words everything.
// Operations are fields so that a screen can hand `backend.close` to an event handler.
export class ShellBackend implements Backend {
  readonly #ipc: ShellBridge;

  constructor(ipc: ShellBridge) {
    this.#ipc = ipc;
  }

  readonly getSettings = () => this.#ipc.invoke('get_settings') as Promise<Settings>;
  readonly saveSettings = (settings: Settings) =>
    this.#ipc.invoke('save_settings', { settings }) as Promise<Settings>;
  readonly fetchGames = () => this.#ipc.invoke('fetch_games') as Promise<unknown[]>;
  readonly fetchSiteCatalog = (siteUrl: string) =>
    this.#ipc.invoke('fetch_site_catalog', { siteUrl }) as Promise<string>;
  readonly getInstalled = () => this.#ipc.invoke('get_installed') as Promise<InstalledGame[]>;
  readonly fetchReleases = (gameId: string) =>
    this.#ipc.invoke('fetch_releases', { gameId }) as Promise<unknown[]>;
  readonly updateSize = (gameId: string, token: string | null) => this.#ipc.invoke('update_size', { gameId, token });
  readonly startSync = (gameId: string, title: string, options: SyncOptions) =>
    this.#ipc.invoke('start_sync', { gameId, title, token: options.token, verify: options.verify ?? false }) as Promise<null>;
  readonly pauseSync = (gameId: string) => this.#ipc.invoke('pause_sync', { gameId }) as Promise<null>;
  readonly cancelSync = (gameId: string) => this.#ipc.invoke('cancel_sync', { gameId }) as Promise<null>;
  readonly uninstall = (gameId: string) => this.#ipc.invoke('uninstall_game', { gameId }) as Promise<null>;
  readonly launch = (gameId: string, token: string | null) =>
    this.#ipc.invoke('launch_game', { gameId, token }) as Promise<null>;
  readonly openUrl = (url: string) => this.#ipc.invoke('open_url', { url }) as Promise<null>;

  // Resolves once the shell has registered the listener, with the shell's own unlisten.
  readonly onProgress = (listener: ProgressListener) =>
    this.#ipc.listen('sync-progress', (payload) => listener(payload as SyncProgress));

  readonly pickFolder = async () => {
    const chosen = await this.#ipc.invoke('dialog:open', {
      directory: true,
      multiple: false,
      title: translate('settings.pickFolderTitle'),
    });
    // A cancelled dialog answers null; anything else that is not a path counts the same.
    return typeof chosen === 'string' ? chosen : null;
  };

  // Window controls answer nothing worth waiting for, and a refusal has nowhere to show.
  readonly minimize = () => void this.#ipc.invoke('window:minimize').catch(ignore);
  readonly toggleMaximize = () => void this.#ipc.invoke('window:toggle_maximize').catch(ignore);
  readonly close = () => void this.#ipc.invoke('window:close').catch(ignore);

  readonly canUpdateLauncher = true;

  readonly launcherVersion = async () => {
    const version = await this.#ipc.invoke('app:version');
    return typeof version === 'string' ? version : '';
  };

  readonly checkLauncherUpdate = async (timeoutMs: number) =>
    readLauncherOffer(await this.#ipc.invoke('updater:check', { timeout: timeoutMs }));

  // The channel is listened to before the install starts and released once it has settled.
  readonly installLauncherUpdate = async (version: string, onProgress: LauncherProgressListener) => {
    updateChannels += 1;
    const channel = `launcher-update-${updateChannels}`;
    const unlisten = await this.#ipc.listen(channel, (payload) => {
      const progress = readLauncherProgress(payload);
      if (progress) onProgress(progress);
    });
    try {
      await this.#ipc.invoke('updater:download_and_install', { version, channel });
    } finally {
      // Releasing the channel is housekeeping; it must not turn an installed update into a failure.
      await Promise.resolve().then(unlisten).catch(ignore);
    }
    return null;
  };

  readonly restartLauncher = () => this.#ipc.invoke('process:restart') as Promise<null>;
}

import type { InstalledGame, Settings, SyncProgress } from '../records/types';
import type { LauncherOffer, LauncherProgressListener } from './launcherUpdate';

export interface SyncOptions {
  token: string | null;
  verify?: boolean;
}

export type ProgressListener = (progress: SyncProgress) => void;

// Ends a progress subscription: the shell's returns a promise, the preview's ends it at once.
export type Unsubscribe = () => unknown;

// What every screen reaches the native side through. The shell and the preview answer the
// same operations with the same kinds of results, so no caller asks which one it has.
//
// Answers that come from the studio's servers (the game list, release lists, update sizes)
// pass the native side unexamined, so they are typed as unknown: the readers in records/
// make them safe before any page sees them.
export interface Backend {
  getSettings(): Promise<Settings>;
  saveSettings(settings: Settings): Promise<Settings>;
  fetchGames(): Promise<unknown[]>;
  fetchSiteCatalog(siteUrl: string): Promise<string>;
  getInstalled(): Promise<InstalledGame[]>;
  fetchReleases(gameId: string): Promise<unknown[]>;
  updateSize(gameId: string, token: string | null): Promise<unknown>;
  startSync(gameId: string, title: string, options: SyncOptions): Promise<null>;
  pauseSync(gameId: string): Promise<null>;
  cancelSync(gameId: string): Promise<null>;
  uninstall(gameId: string): Promise<null>;
  launch(gameId: string, token: string | null): Promise<null>;
  openUrl(url: string): Promise<null>;
  onProgress(listener: ProgressListener): Promise<Unsubscribe>;
  pickFolder(): Promise<string | null>;
  minimize(): void;
  toggleMaximize(): void;
  close(): void;

  // The launcher's own updates, which only the shell can carry out. Where
  // `canUpdateLauncher` is false nothing is checked: the version is empty, a check finds
  // nothing, and an install or a restart does nothing.
  readonly canUpdateLauncher: boolean;
  launcherVersion(): Promise<string>;
  checkLauncherUpdate(timeoutMs: number): Promise<LauncherOffer | null>;
  // Reports progress until it resolves; the new launcher takes over only on restart.
  installLauncherUpdate(version: string, onProgress: LauncherProgressListener): Promise<null>;
  // The shell never answers: the page goes away with the launcher.
  restartLauncher(): Promise<null>;
}

import type { AccountUser } from '../account';
import type { Actions, Game, Library, ProgressEntry, Settings } from '../records/types';
import type { CatalogueState } from '../state/catalogueRules';
import type { LauncherUpdateState } from '../state/useLauncherUpdater';
import type { OverlayFocus } from '../state/useOverlay';
import type { View } from '../state/useNavigation';

// What the root hands each screen. The root knows the screens only by these properties.

export interface SplashStep {
  label: string;
  done: boolean;
}

export interface SplashScreenProps {
  steps: SplashStep[];
  readyText: string;
  onDone(): void;
}

export interface SignInGateProps {
  settings: Settings;
  notice: string;
  // After the account client has stored the session the sign-in answered.
  onSignedIn(user: AccountUser): void;
}

// On the sign-in gate the title bar gets nothing: no user button, no update indicator.
export interface TitleBarProps {
  account?: AccountUser;
  onProfile?(): void;
  profileOpen?: boolean;
  launcherUpdate?: LauncherUpdateState;
  onUpdateLauncher?(): void;
}

export interface NavRailProps {
  nav: { view: View; onChange(view: View): void; activeDownloads: number; updates: number };
  online: boolean;
}

// The store while it has no home to show: loading, offline or empty.
export interface StoreViewProps {
  catalogue: CatalogueState;
  library: Library;
  actions: Actions;
  onRetry(): void;
  onLibrary(): void;
}

export interface StoreHomeProps {
  library: Library;
  actions: Actions;
}

export interface GamePageProps {
  game: Game;
  library: Library;
  actions: Actions;
  onBack(): void;
  onLibrary(): void;
}

export interface LibraryViewProps {
  library: Library;
  actions: Actions;
  selectedId: string | null;
  onSelect(gameId: string | null): void;
  onBrowse(): void;
}

export interface DownloadsPageProps {
  library: Library;
  actions: Actions;
  onBrowse(): void;
}

export interface ProfilePageProps {
  account: AccountUser;
  admin: boolean;
  library: Library;
  actions: Actions;
  onManage(): void;
  onSignOut(): void;
  onWebsiteGames(): void;
  onBrowse(): void;
  onLibrary(): void;
}

// The window when the settings could not be read.
export interface SettingsFailedProps {
  error: string;
  onRetry(): void;
}

export interface SettingsPageProps {
  settings: Settings;
  online: boolean;
  onSaved(settings: Settings): void;
  launcherUpdate: LauncherUpdateState;
  onCheckLauncher(): void;
  onUpdateLauncher(): void;
}

export interface DownloadDockProps {
  library: Library;
  onDownloads(): void;
  onPause(gameId: string): void;
  onResume(gameId: string): void;
}

export interface InstallScreenProps {
  game: Game;
  focus: OverlayFocus;
  progress: ProgressEntry | undefined;
  doneMessage: string | undefined;
  serverUrl: string;
  speedHistory: number[];
  onHide(): void;
  onPause(): void;
  onResume(): void;
  onCancel(): void;
  onPlay(): void;
}

export interface CancelDialogProps {
  game: Game;
  progress: ProgressEntry;
  installedVersion: string | undefined;
  serverUrl: string;
  onKeep(): void;
  onPause(): void;
  onConfirm(): void;
}


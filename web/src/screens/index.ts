// Every screen the root shows, by name.
export { SplashScreen } from './splash/SplashScreen';
export { SignInGate } from './gate/SignInGate';
export { TitleBar } from './frame/TitleBar';
export { NavRail } from './frame/NavRail';
export { StoreView } from './store/StoreView';
export { GamePage } from './store/GamePage';
export { LibraryView } from './library/LibraryView';
export { DownloadsPage } from './downloads/DownloadsPage';
export { ProfilePage } from './profile/ProfilePage';
export { SettingsPage } from './settings/SettingsPage';
export { SettingsFailed } from './settings/SettingsFailed';
export { DownloadDock } from './downloads/DownloadDock';
export { InstallScreen } from './install/InstallScreen';
export { CancelDialog } from './install/CancelDialog';

export type * from './props';

// Every screen the root shows, by name. A screen not built yet is a stand-in with the same
// properties; building it replaces its one line here.
import { standInScreens } from './StandIn';

export { SplashScreen } from './splash/SplashScreen';
export { SignInGate } from './gate/SignInGate';
export { TitleBar } from './frame/TitleBar';
export { NavRail } from './frame/NavRail';
export const StoreHome = standInScreens.StoreHome;
export const GamePage = standInScreens.GamePage;
export const LibraryView = standInScreens.LibraryView;
export const DownloadsPage = standInScreens.DownloadsPage;
export const ProfilePage = standInScreens.ProfilePage;
export const SettingsPage = standInScreens.SettingsPage;
export const DownloadDock = standInScreens.DownloadDock;
export const InstallScreen = standInScreens.InstallScreen;
export const CancelDialog = standInScreens.CancelDialog;

export type * from './props';

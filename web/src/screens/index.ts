// Every screen the root shows, by name. A screen not built yet is a stand-in with the same
// properties; building it replaces its one line here.
import type {
  CancelDialogProps,
  DownloadDockProps,
  DownloadsPageProps,
  GamePageProps,
  InstallScreenProps,
  LibraryViewProps,
  NavRailProps,
  ProfilePageProps,
  SettingsPageProps,
  SignInGateProps,
  StoreHomeProps,
  TitleBarProps,
} from './props';
import { SplashStandIn, standIn } from './StandIn';

export const SplashScreen = SplashStandIn;
export const SignInGate = standIn<SignInGateProps>('SignInGate');
export const TitleBar = standIn<TitleBarProps>('TitleBar');
export const NavRail = standIn<NavRailProps>('NavRail');
export const StoreHome = standIn<StoreHomeProps>('StoreHome');
export const GamePage = standIn<GamePageProps>('GamePage');
export const LibraryView = standIn<LibraryViewProps>('LibraryView');
export const DownloadsPage = standIn<DownloadsPageProps>('DownloadsPage');
export const ProfilePage = standIn<ProfilePageProps>('ProfilePage');
export const SettingsPage = standIn<SettingsPageProps>('SettingsPage');
export const DownloadDock = standIn<DownloadDockProps>('DownloadDock');
export const InstallScreen = standIn<InstallScreenProps>('InstallScreen');
export const CancelDialog = standIn<CancelDialogProps>('CancelDialog');

export type * from './props';

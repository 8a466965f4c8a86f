import { useEffect } from 'react';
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
  SplashScreenProps,
  StoreHomeProps,
  TitleBarProps,
} from '../screens/props';

// Screens stood in for in the root's tests: each shows its name and offers its callbacks as
// buttons, and keeps the properties it was last given so that a test can drive the rest.
export const standInProps = new Map<string, unknown>();

function StandIn({ name, props }: { name: string; props: object }) {
  standInProps.set(name, props);
  // Only callbacks that need no argument can be driven from a button.
  const callbacks = Object.entries(props).filter(
    ([, value]) => typeof value === 'function' && (value as () => void).length === 0,
  ) as [string, () => void][];
  return (
    <section className="stand-in" data-screen={name} aria-label={name}>
      <h2>{name}</h2>
      {callbacks.map(([key, callback]) => (
        <button key={key} type="button" onClick={() => callback()}>
          {key}
        </button>
      ))}
    </section>
  );
}

export function standIn<P extends object>(name: string) {
  function Screen(props: P) {
    return <StandIn name={name} props={props} />;
  }
  Screen.displayName = name;
  return Screen;
}

// The splash's stand-in ends at once.
export function SplashStandIn(props: SplashScreenProps) {
  const { onDone } = props;
  useEffect(() => onDone(), [onDone]);
  return <StandIn name="SplashScreen" props={props} />;
}

// Every screen as a stand-in, for tests of the root that judge its wiring rather than the
// screens (they replace the screens module with this).
export const standInScreens = {
  SplashScreen: SplashStandIn,
  SignInGate: standIn<SignInGateProps>('SignInGate'),
  TitleBar: standIn<TitleBarProps>('TitleBar'),
  NavRail: standIn<NavRailProps>('NavRail'),
  StoreHome: standIn<StoreHomeProps>('StoreHome'),
  GamePage: standIn<GamePageProps>('GamePage'),
  LibraryView: standIn<LibraryViewProps>('LibraryView'),
  DownloadsPage: standIn<DownloadsPageProps>('DownloadsPage'),
  ProfilePage: standIn<ProfilePageProps>('ProfilePage'),
  SettingsPage: standIn<SettingsPageProps>('SettingsPage'),
  DownloadDock: standIn<DownloadDockProps>('DownloadDock'),
  InstallScreen: standIn<InstallScreenProps>('InstallScreen'),
  CancelDialog: standIn<CancelDialogProps>('CancelDialog'),
};

// The screens module as the root's tests see it: the stand-ins, but the store's and the
// settings' states the root's tests read are real. Those tests stand in for the store's home
// where the real store view imports it (vi.mock of screens/store/StoreHome).
export async function rootScreens() {
  const { StoreView } = await import('../screens/store/StoreView');
  const { SettingsFailed } = await import('../screens/settings/SettingsFailed');
  return { ...standInScreens, StoreView, SettingsFailed };
}

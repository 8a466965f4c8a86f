import { SnowCanvas } from './art';
import { backend as shellOrPreview, type Backend } from './bridge';
import { MainContent } from './root/MainContent';
import { Overlays } from './root/Overlays';
import { splashReadyText, splashSteps } from './root/splash';
import { DownloadDock, NavRail, SettingsFailed, SignInGate, SplashScreen, TitleBar } from './screens';
import { BackendContext, useBackend } from './state/useBackend';
import { useLauncherRoot } from './state/useLauncherRoot';

/** The whole interface: its state lives in `useLauncherRoot`; this chooses the screen and
 *  hands each screen its properties. */
export function App({ backend = shellOrPreview }: { backend?: Backend }) {
  return (
    <BackendContext value={backend}>
      <Screens />
    </BackendContext>
  );
}

function Screens() {
  const root = useLauncherRoot(useBackend());
  const { settings, account, nav, library, catalogue } = root;
  const splash = root.splashVisible && (
    <SplashScreen
      steps={splashSteps({
        settingsLoaded: settings !== null,
        sessionAnswered: root.sessionAnswered,
        catalogue,
        installedLoaded: root.installedLoaded,
      })}
      readyText={splashReadyText(catalogue, root.updates)}
      onDone={root.endSplash}
    />
  );

  if (!settings) {
    return (
      <div className="app">
        {root.settingsError !== '' && (
          <>
            <TitleBar />
            <SettingsFailed error={root.settingsError} onRetry={root.retrySettings} />
          </>
        )}
        {splash}
      </div>
    );
  }

  if (!account) {
    return (
      <div className="app gate-app">
        <TitleBar />
        <SignInGate settings={settings} notice={root.notice} onSignedIn={root.signedIn} />
        <SnowCanvas />
        {splash}
      </div>
    );
  }

  return (
    <div className="app">
      <NavRail
        nav={{ view: nav.view, onChange: nav.navigate, activeDownloads: root.activeDownloads, updates: root.updates }}
        online={catalogue.state === 'ready'}
      />
      <TitleBar
        account={account}
        onProfile={() => nav.navigate('profile')}
        profileOpen={nav.view === 'profile'}
        launcherUpdate={root.launcherUpdate}
        onUpdateLauncher={root.updateLauncher}
      />
      <MainContent
        nav={nav}
        selectedGame={root.selectedGame}
        catalogue={catalogue}
        library={library}
        actions={root.actions}
        settings={settings}
        account={account}
        admin={root.admin}
        launcherUpdate={root.launcherUpdate}
        reload={root.reload}
        onSaved={root.replaceSettings}
        onSignOut={root.signOut}
        onSitePage={root.openSitePage}
        onCheckLauncher={root.checkLauncher}
        onUpdateLauncher={root.updateLauncher}
      />
      {nav.view !== 'downloads' && (
        <DownloadDock
          library={library}
          onDownloads={() => nav.navigate('downloads')}
          onPause={root.actions.pause}
          onResume={root.resume}
        />
      )}
      <Overlays
        games={root.sentGames}
        installed={root.installed}
        library={library}
        queue={root.queue}
        overlay={root.overlay}
        launch={root.actions.launch}
      />
      <SnowCanvas />
      <div className="toast" role="status">
        {root.toast}
      </div>
      {splash}
    </div>
  );
}

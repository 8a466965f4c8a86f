import { useCallback, useEffect, useMemo, useState } from 'react';
import { SnowCanvas } from './art';
import { backend as shellOrPreview, type Backend } from './bridge';
import { translate, useLanguage } from './i18n';
import { findGame } from './records/findGame';
import { isActivePhase } from './records/gameState';
import { mergedGames, websiteOnlyGames } from './records/mergeGames';
import type { Actions, Library } from './records/types';
import { MainContent } from './root/MainContent';
import { doneMessageFor, Overlays } from './root/Overlays';
import { SettingsFailed } from './root/SettingsFailed';
import { splashReadyText, splashSteps } from './root/splash';
import { DownloadDock, NavRail, SignInGate, SplashScreen, TitleBar } from './screens';
import { outdatedGames } from './state/queueRules';
import { useCatalogue } from './state/useCatalogue';
import { useDownloadQueue } from './state/useDownloadQueue';
import { useGameActions } from './state/useGameActions';
import { useInstalled } from './state/useInstalled';
import { useLauncherUpdater } from './state/useLauncherUpdater';
import { useNavigation } from './state/useNavigation';
import { useOwnership } from './state/useOwnership';
import { useProgress } from './state/useProgress';
import { useSettingsSession } from './state/useSettingsSession';
import { useToast } from './state/useToast';
import { useWebsite } from './state/useWebsite';

/** The whole interface: its state lives in the hooks below, and this chooses the screen. */
export function App({ backend = shellOrPreview }: { backend?: Backend }) {
  useLanguage();
  const toast = useToast();
  const session = useSettingsSession(backend);
  const { settings, account, sessionEnded, signOut } = session;
  const serverUrl = settings?.serverUrl;
  const { installed, installedLoaded, reloadInstalled } = useInstalled(backend);
  const website = useWebsite(backend, serverUrl);
  const { games, catalogue, load } = useCatalogue({
    backend,
    autoUpdate: settings?.autoUpdate ?? false,
    installed,
    toast: toast.show,
    onLoad: website.load,
  });
  const ownership = useOwnership({ serverUrl, accountId: account?.id ?? null, games });
  const onSignedOut = useCallback(() => {
    signOut();
    sessionEnded(translate('app.sessionEndedDownload'));
  }, [signOut, sessionEnded]);
  const { progress, setProgress, completed, speedHistory } = useProgress({
    backend,
    games,
    installed,
    reloadInstalled,
    toast: toast.show,
    onNotOwned: ownership.reload,
    onSignedOut,
  });
  const updater = useLauncherUpdater(backend, (version) => toast.show(translate('app.launcherReady', { version })));
  const queue = useDownloadQueue({
    backend,
    serverUrl: serverUrl ?? '',
    autoUpdate: settings?.autoUpdate ?? false,
    signedIn: account !== null,
    catalogueReady: catalogue.state === 'ready',
    installedLoaded,
    games,
    installed,
    owned: ownership.owned,
    progress,
    setProgress,
    launcherPhase: updater.state.phase,
    toast: toast.show,
  });
  const gameActions = useGameActions({ backend, serverUrl, reloadInstalled, toast: toast.show });
  const nav = useNavigation();
  const [splash, setSplash] = useState(true);
  const endSplash = useCallback(() => setSplash(false), []);

  const { siteGames } = website;
  const { owned } = ownership;
  const merged = useMemo(() => mergedGames({ games, siteGames, installed, owned }), [games, siteGames, installed, owned]);
  const upcoming = useMemo(() => websiteOnlyGames(games, siteGames), [games, siteGames]);
  const library: Library = useMemo(
    () => ({
      games: merged,
      upcoming,
      installed,
      progress,
      serverUrl: serverUrl ?? '',
      updateSizes: queue.updateSizes,
      completed,
      speedHistory,
      owned,
    }),
    [merged, upcoming, installed, progress, serverUrl, queue.updateSizes, completed, speedHistory, owned],
  );
  const actions: Actions = useMemo(
    () => ({
      open: nav.open,
      install: queue.install,
      repair: queue.repair,
      updateAll: queue.updateAll,
      dequeue: queue.dequeue,
      pause: queue.pause,
      cancel: queue.cancel,
      uninstall: gameActions.uninstall,
      launch: gameActions.launch,
      buy: gameActions.buy,
    }),
    [
      nav.open,
      queue.install,
      queue.repair,
      queue.updateAll,
      queue.dequeue,
      queue.pause,
      queue.cancel,
      gameActions.uninstall,
      gameActions.launch,
      gameActions.buy,
    ],
  );

  // The overlay stays while its game has an entry or a completion since it opened.
  const { overlay, setOverlay } = queue;
  useEffect(() => {
    if (!overlay || progress.has(overlay.gameId)) return;
    if (doneMessageFor(completed, overlay.gameId, overlay.startedAt) === undefined) setOverlay(null);
  }, [overlay, progress, completed, setOverlay]);

  const updates = outdatedGames({ games, installed, owned: null }, false).length;
  const activeDownloads = [...progress.values()].filter(isActivePhase).length;
  const splashScreen = splash && (
    <SplashScreen
      steps={splashSteps({ settingsLoaded: settings !== null, sessionAnswered: session.sessionAnswered, catalogue, installedLoaded })}
      readyText={splashReadyText(catalogue, updates)}
      onDone={endSplash}
    />
  );

  if (!settings) {
    return (
      <div className="app">
        {session.settingsError !== '' && (
          <>
            <TitleBar />
            <SettingsFailed error={session.settingsError} onRetry={session.retrySettings} />
          </>
        )}
        {splashScreen}
      </div>
    );
  }

  if (!account) {
    return (
      <div className="app gate-app">
        <TitleBar />
        <SignInGate settings={settings} notice={session.notice} onSignedIn={session.signedIn} />
        <SnowCanvas />
        {splashScreen}
      </div>
    );
  }

  const selectedGame =
    nav.selected === null ? undefined : (findGame(library, nav.selected) ?? upcoming.find((g) => g.id === nav.selected));
  const installLauncher = () => void updater.install(queue.pauseActive);
  return (
    <div className="app">
      <NavRail
        nav={{ view: nav.view, onChange: nav.navigate, activeDownloads, updates }}
        online={catalogue.state === 'ready'}
      />
      <TitleBar
        account={account}
        onProfile={() => nav.navigate('profile')}
        profileOpen={nav.view === 'profile'}
        launcherUpdate={updater.state}
        onUpdateLauncher={installLauncher}
      />
      <MainContent
        nav={nav}
        selectedGame={selectedGame}
        catalogue={catalogue}
        library={library}
        actions={actions}
        settings={settings}
        account={account}
        admin={ownership.admin}
        launcherUpdate={updater.state}
        reload={() => load(false)}
        onSaved={session.replaceSettings}
        onSignOut={signOut}
        onSitePage={gameActions.openSitePage}
        onCheckLauncher={() => void updater.checkNow(true)}
        onUpdateLauncher={installLauncher}
      />
      {nav.view !== 'downloads' && (
        <DownloadDock
          library={library}
          onDownloads={() => nav.navigate('downloads')}
          onPause={queue.pause}
          onResume={(gameId) => {
            const game = findGame({ games, installed }, gameId);
            if (game) queue.enqueue(game, false);
          }}
        />
      )}
      <Overlays
        games={games}
        installed={installed}
        progress={progress}
        completed={completed}
        speedHistory={speedHistory}
        serverUrl={serverUrl ?? ''}
        queue={queue}
        launch={gameActions.launch}
      />
      <SnowCanvas />
      <div className="toast" role="status">
        {toast.text}
      </div>
      {splashScreen}
    </div>
  );
}

import { useCallback, useMemo, useState } from 'react';
import type { Backend } from '../bridge';
import { translate, useLanguage } from '../i18n';
import { findGame } from '../records/findGame';
import { isActivePhase } from '../records/gameState';
import { mergedGames, websiteOnlyGames } from '../records/mergeGames';
import type { Actions, CompletionEntry, Game, InstalledGame, Library } from '../records/types';
import type { CatalogueState } from './catalogueRules';
import { outdatedGames } from './queueRules';
import { useCatalogue } from './useCatalogue';
import { useDownloadQueue, type DownloadQueue } from './useDownloadQueue';
import { useGameActions } from './useGameActions';
import { useInstalled } from './useInstalled';
import { useLauncherUpdater, type LauncherUpdateState } from './useLauncherUpdater';
import { useNavigation, type Navigation } from './useNavigation';
import { useOverlay, type Overlay } from './useOverlay';
import { useOwnership } from './useOwnership';
import { useProgress } from './useProgress';
import { useSettingsSession, type SettingsSession } from './useSettingsSession';
import { useToast } from './useToast';
import { useUpdateSizes } from './useUpdateSizes';
import { useWebsite } from './useWebsite';

/** Everything the root shows, and what its screens' handlers call. */
export interface LauncherRoot extends Omit<SettingsSession, 'sessionEnded'> {
  admin: boolean;
  catalogue: CatalogueState;
  // A catalogue load that shows "loading" (the store's retry and refresh).
  reload(): void;
  installedLoaded: boolean;
  library: Library;
  actions: Actions;
  nav: Navigation;
  // The selected game as its page shows it; undefined when none resolves.
  selectedGame: Game | undefined;
  // Installed games behind their server version, owned or not.
  updates: number;
  // Entries preparing, downloading or installing.
  activeDownloads: number;
  // The server's games as it sent them, for the install overlay and the cancel dialog.
  sentGames: readonly Game[];
  installed: ReadonlyMap<string, InstalledGame>;
  completed: readonly CompletionEntry[];
  queue: DownloadQueue;
  overlay: Overlay;
  // The dock's resume of a paused or failed download.
  resume(gameId: string): void;
  openSitePage(page: string): void;
  launcherUpdate: LauncherUpdateState;
  checkLauncher(): void;
  // Pauses every running sync, then installs the launcher's new version.
  updateLauncher(): void;
  splashVisible: boolean;
  endSplash(): void;
  toast: string;
}

/** The interface's application-wide state: each piece in its own hook, wired together here. */
export function useLauncherRoot(backend: Backend): LauncherRoot {
  useLanguage();
  const toast = useToast();
  const { sessionEnded, ...session } = useSettingsSession(backend);
  const { settings, account } = session;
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
  const onSignedOut = useCallback(() => sessionEnded(translate('app.sessionEndedDownload')), [sessionEnded]);
  const { progress, operations, completed, speedHistory } = useProgress({
    backend,
    games,
    installed,
    reloadInstalled,
    toast: toast.show,
    onNotOwned: ownership.reload,
    onSignedOut,
  });
  const overlay = useOverlay(progress, completed);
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
    ownershipAnswered: ownership.answered,
    progress,
    operations,
    overlay,
    launcherPhase: updater.state.phase,
    toast: toast.show,
  });
  const updateSizes = useUpdateSizes({
    backend,
    serverUrl: serverUrl ?? '',
    signedIn: account !== null,
    ownershipAnswered: ownership.answered,
    games,
    installed,
    owned: ownership.owned,
  });
  const gameActions = useGameActions({ backend, serverUrl, reloadInstalled, toast: toast.show });
  const nav = useNavigation();
  const [splashVisible, setSplashVisible] = useState(true);
  const endSplash = useCallback(() => setSplashVisible(false), []);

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
      updateSizes,
      completed,
      speedHistory,
      owned,
    }),
    [merged, upcoming, installed, progress, serverUrl, updateSizes, completed, speedHistory, owned],
  );
  const { install, repair, updateAll, dequeue, pause, cancel, enqueue, pauseActive } = queue;
  const { uninstall, launch, buy } = gameActions;
  const actions: Actions = useMemo(
    () => ({ open: nav.open, install, repair, updateAll, dequeue, pause, cancel, uninstall, launch, buy }),
    [nav.open, install, repair, updateAll, dequeue, pause, cancel, uninstall, launch, buy],
  );

  const { install: installLauncher, checkNow } = updater;
  return {
    ...session,
    admin: ownership.admin,
    catalogue,
    reload: () => load(false),
    installedLoaded,
    library,
    actions,
    nav,
    selectedGame:
      nav.selected === null ? undefined : (findGame(library, nav.selected) ?? upcoming.find((g) => g.id === nav.selected)),
    updates: outdatedGames({ games, installed, owned: null }, false).length,
    activeDownloads: [...progress.values()].filter(isActivePhase).length,
    sentGames: games,
    installed,
    completed,
    queue,
    overlay,
    resume: (gameId) => {
      const game = findGame({ games, installed }, gameId);
      if (game) enqueue(game, false);
    },
    openSitePage: gameActions.openSitePage,
    launcherUpdate: updater.state,
    checkLauncher: () => void checkNow(true),
    updateLauncher: () => void installLauncher(pauseActive),
    splashVisible,
    endSplash,
    toast: toast.text,
  };
}

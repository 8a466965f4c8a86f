import { useCallback, useMemo } from 'react';
import { fetchProviders, sessionToken } from '../account';
import type { Backend } from '../bridge/Backend';
import { errorText } from '../records/errorText';
import { translate } from '../i18n';
import type { Actions, Game } from '../records/types';
import { useLatest } from './useLatest';

export interface GameActionInputs {
  backend: Pick<Backend, 'uninstall' | 'launch' | 'openUrl'>;
  serverUrl: string | undefined;
  reloadInstalled(): Promise<void>;
  toast(text: string): void;
}

export interface GameActions extends Pick<Actions, 'uninstall' | 'launch' | 'buy'> {
  // Opens a page of the studio website ("account.html", "pc-games.html") in the browser.
  openSitePage(page: string): void;
}

/** The actions that leave the queue alone: removing, starting and buying a game, and the
 *  website's pages. Each failure is toasted as its text. */
export function useGameActions(inputs: GameActionInputs): GameActions {
  const latestRef = useLatest(inputs);
  const fail = useCallback((error: unknown) => latestRef.current.toast(errorText(error)), [latestRef]);

  // The website's address comes from the API server, checked; pages are appended to it, so
  // a website living under a path keeps it.
  const openOnSite = useCallback(
    (page: string) => {
      const { serverUrl, backend } = latestRef.current;
      if (!serverUrl) return;
      fetchProviders(serverUrl)
        .then(({ siteUrl }) => backend.openUrl(`${siteUrl}/${page}`))
        .catch(fail);
    },
    [fail, latestRef],
  );

  const uninstall = useCallback(
    (game: Game) => {
      const { backend, reloadInstalled, toast } = latestRef.current;
      backend
        .uninstall(game.id)
        .then(() => reloadInstalled())
        .then(() => toast(translate('app.uninstalled', { title: game.title })))
        .catch(fail);
    },
    [fail, latestRef],
  );
  // The token goes only to the server that issued it.
  const launch = useCallback(
    (game: Game) => {
      const { backend, serverUrl } = latestRef.current;
      backend.launch(game.id, serverUrl ? sessionToken(serverUrl) : null).catch(fail);
    },
    [fail, latestRef],
  );
  const buy = useCallback(
    (game: Game) => openOnSite(`checkout.html?game=${encodeURIComponent(game.id)}`),
    [openOnSite],
  );
  return useMemo(() => ({ uninstall, launch, buy, openSitePage: openOnSite }), [uninstall, launch, buy, openOnSite]);
}

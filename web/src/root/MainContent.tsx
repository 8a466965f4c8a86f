import { useEffect, useRef } from 'react';
import type { AccountUser } from '../account';
import type { Actions, Game, Library, Settings } from '../records/types';
import { DownloadsPage, GamePage, LibraryView, ProfilePage, SettingsPage, StoreView } from '../screens';
import type { CatalogueState } from '../state/catalogueRules';
import type { LauncherUpdateState } from '../state/useLauncherUpdater';
import type { Navigation } from '../state/useNavigation';

export interface MainContentProps {
  nav: Navigation;
  // The selected game as the store page shows it; undefined when none resolves.
  selectedGame: Game | undefined;
  catalogue: CatalogueState;
  library: Library;
  actions: Actions;
  settings: Settings;
  account: AccountUser;
  admin: boolean;
  launcherUpdate: LauncherUpdateState;
  reload(): void;
  onSaved(settings: Settings): void;
  onSignOut(): void;
  onSitePage(page: string): void;
  onCheckLauncher(): void;
  onUpdateLauncher(): void;
}

/** The page of the current view, in the main content area, which starts at its top again
 *  whenever the view or the selected game changes. */
export function MainContent(p: MainContentProps) {
  const { nav, library, actions } = p;
  const main = useRef<HTMLElement>(null);
  useEffect(() => {
    main.current?.scrollTo?.({ top: 0 });
  }, [nav.view, nav.selected]);

  const browse = () => nav.navigate('store');
  const toLibrary = () => nav.navigate('library');
  let page;
  switch (nav.view) {
    case 'store':
      page = p.selectedGame ? (
        <GamePage
          key={p.selectedGame.id}
          game={p.selectedGame}
          library={library}
          actions={actions}
          onBack={() => nav.select(null)}
          onLibrary={() => nav.showInLibrary(p.selectedGame!.id)}
        />
      ) : (
        <StoreView catalogue={p.catalogue} library={library} actions={actions} onRetry={p.reload} onLibrary={toLibrary} />
      );
      break;
    case 'library':
      page = (
        <LibraryView library={library} actions={actions} selectedId={nav.selected} onSelect={nav.select} onBrowse={browse} />
      );
      break;
    case 'downloads':
      page = <DownloadsPage library={library} actions={actions} onBrowse={browse} />;
      break;
    case 'profile':
      page = (
        <ProfilePage
          account={p.account}
          admin={p.admin}
          library={library}
          actions={actions}
          onManage={() => p.onSitePage('account.html')}
          onSignOut={p.onSignOut}
          onWebsiteGames={() => p.onSitePage('pc-games.html')}
          onBrowse={browse}
          onLibrary={toLibrary}
        />
      );
      break;
    case 'settings':
      page = (
        <SettingsPage
          settings={p.settings}
          online={p.catalogue.state === 'ready'}
          onSaved={p.onSaved}
          launcherUpdate={p.launcherUpdate}
          onCheckLauncher={p.onCheckLauncher}
          onUpdateLauncher={p.onUpdateLauncher}
        />
      );
      break;
  }
  return (
    <main ref={main} className={`content view-${nav.view}`}>
      {page}
    </main>
  );
}

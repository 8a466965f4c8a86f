import type { ProfilePageProps } from '../props';
import { AccountFacts } from './AccountFacts';
import { MoreGames } from './MoreGames';
import { OwnedShelf } from './OwnedShelf';
import { ProfileFigures } from './ProfileFigures';
import { ProfileHeader } from './ProfileHeader';
import { RecentInstalls } from './RecentInstalls';
import { SignInMethods } from './SignInMethods';
import { heroGame, installsNewestFirst, ownedGames, waitingUpdates } from './profileRecords';

/** The signed-in account: its games in figures, recent installs, owned games, account facts
 *  and the ways to the studio website. It keeps no state of its own. */
export function ProfilePage(p: ProfilePageProps) {
  const { account, admin, library, actions } = p;
  const installs = installsNewestFirst(library);
  const owned = ownedGames(library);
  return (
    <div className="page profile-page">
      <ProfileHeader
        account={account}
        admin={admin}
        hero={heroGame(installs, owned, library)}
        serverUrl={library.serverUrl}
        onManage={p.onManage}
        onSignOut={p.onSignOut}
      />
      <ProfileFigures
        installs={installs}
        ownedCount={library.owned === null ? null : owned.length}
        admin={admin}
        updates={waitingUpdates(installs, library)}
      />
      <div className="profile-body">
        <div className="profile-main">
          <RecentInstalls installs={installs} library={library} actions={actions} onBrowse={p.onBrowse} onLibrary={p.onLibrary} />
          {owned.length > 0 && <OwnedShelf games={owned} admin={admin} serverUrl={library.serverUrl} actions={actions} />}
        </div>
        <div className="profile-side">
          <AccountFacts account={account} />
          <SignInMethods account={account} onManage={p.onManage} />
          <MoreGames onWebsiteGames={p.onWebsiteGames} />
        </div>
      </div>
    </div>
  );
}

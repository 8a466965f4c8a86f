// Who owns which game, one rule for the owned-games list, the manifests, the files and the
// launch tickets. A session of the account service owns what its account bought (an admin
// every game); any other token, such as those tests make up, and no token at all own every
// game but the few kept back for them.
import { bearer } from './account-http.mjs';
import { sessionAccount } from './account-store.mjs';
import { unboughtByOtherTokens } from './demo-accounts.mjs';
import { demoGames } from './demo-games.mjs';

function accountOwns(account, gameId) {
  return account.admin || account.owns.includes(gameId);
}

// Whether the request's bearer token may have the game.
export function ownsGame(req, gameId) {
  const account = sessionAccount(bearer(req));
  return account ? accountOwns(account, gameId) : !unboughtByOtherTokens.includes(gameId);
}

// The listed games the account owns, in the list's order.
export function ownedGameIds(account) {
  return demoGames.map((g) => g.id).filter((id) => accountOwns(account, id));
}

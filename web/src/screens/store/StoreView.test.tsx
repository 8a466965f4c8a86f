import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Actions } from '../../records/types';
import type { CatalogueState } from '../../state/catalogueRules';
import { cleanup, render } from '../../test/render';
import { testGame, testLibrary } from '../../test/testRecords';
import { StoreView } from './StoreView';

// The store's home is its stand-in here: what is judged is when it shows.
vi.mock('./StoreHome', async () => ({ StoreHome: (await import('../../test/StandIn')).standInScreens.StoreHome }));

afterEach(cleanup);

describe('StoreView', () => {
  it.each<{ why: string; catalogue: CatalogueState; games: string[]; upcoming: string[]; shows: string }>([
    { why: 'a first load', catalogue: { state: 'loading' }, games: [], upcoming: [], shows: 'Loading the store…' },
    { why: 'a load while games are listed keeps them', catalogue: { state: 'loading' }, games: ['a'], upcoming: [], shows: 'StoreHome' },
    {
      why: 'a failed load, even with games listed',
      catalogue: { state: 'offline', reason: 'Cannot reach api.test' },
      games: ['a'],
      upcoming: [],
      shows: 'StoreCannot reach api.test. Check your internet connection and try again. Installed games can still be played from your Library.Try againOpen library',
    },
    { why: 'an empty store', catalogue: { state: 'ready' }, games: [], upcoming: [], shows: 'StoreThere are no games in the store yet.Refresh' },
    { why: 'only website games', catalogue: { state: 'ready' }, games: [], upcoming: ['soon'], shows: 'StoreHome' },
  ])('$why', ({ catalogue, games, upcoming, shows }) => {
    const library = testLibrary({ games: games.map((id) => testGame(id)), upcoming: upcoming.map((id) => testGame(id)) });
    const { container } = render(
      <StoreView catalogue={catalogue} library={library} actions={{} as Actions} onRetry={() => {}} onLibrary={() => {}} />,
    );
    const home = container.querySelector('[data-screen="StoreHome"]');
    expect(home ? 'StoreHome' : container.textContent).toBe(shows);
  });
});

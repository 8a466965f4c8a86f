import { useCallback, useState } from 'react';

export type View = 'store' | 'library' | 'downloads' | 'settings' | 'profile';

export interface Navigation {
  view: View;
  // The selected game's id; null for a page's home.
  selected: string | null;
  // To a view's home: the rail, the title bar's user button, the pages' buttons.
  navigate(view: View): void;
  // A game's page: inside the store from the store, else in the library.
  open(gameId: string): void;
  // The library's own choice of game; null is the library home.
  select(gameId: string | null): void;
  // From a store game page to the same game in the library.
  showInLibrary(gameId: string): void;
}

export function useNavigation(): Navigation {
  const [place, setPlace] = useState<{ view: View; selected: string | null }>({ view: 'store', selected: null });
  return {
    ...place,
    navigate: useCallback((view: View) => setPlace({ view, selected: null }), []),
    open: useCallback(
      (gameId: string) =>
        setPlace((prev) => ({ view: prev.view === 'store' ? 'store' : 'library', selected: gameId })),
      [],
    ),
    select: useCallback((gameId: string | null) => setPlace((prev) => ({ ...prev, selected: gameId })), []),
    showInLibrary: useCallback((gameId: string) => setPlace({ view: 'library', selected: gameId }), []),
  };
}

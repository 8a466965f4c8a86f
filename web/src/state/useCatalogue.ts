import { useCallback, useEffect, useRef, useState } from 'react';
import type { Backend } from '../bridge/Backend';
import { errorText } from '../records/errorText';
import { readGames } from '../records/readGames';
import type { Game, InstalledGame } from '../records/types';
import { answerOrder } from './answerOrder';
import { latestSeenOf, versionToast, type CatalogueState, type LatestSeen } from './catalogueRules';
import { useLatest } from './useLatest';

export const refreshEveryMs = 180_000;
export const focusRefreshAfterMs = 30_000;

export interface CatalogueInputs {
  backend: Pick<Backend, 'fetchGames'>;
  autoUpdate: boolean;
  installed: ReadonlyMap<string, InstalledGame>;
  toast(text: string): void;
  // Runs at the start of every load: the website catalogue is fetched beside the games.
  onLoad(): void;
}

export interface Catalogue {
  games: Game[];
  catalogue: CatalogueState;
  // A silent load keeps the store on screen and changes nothing when it fails.
  load(silent: boolean): void;
}

/**
 * The studio's game list: loaded at mount, silently every three minutes and when the window
 * gains focus after thirty seconds or more, and by the pages' buttons. Of overlapping loads
 * an answer older than one already applied is dropped.
 */
export function useCatalogue(inputs: CatalogueInputs): Catalogue {
  const { backend } = inputs;
  const [games, setGames] = useState<Game[]>([]);
  const [catalogue, setCatalogue] = useState<CatalogueState>({ state: 'loading' });
  const latestRef = useLatest(inputs);
  const seen = useRef<LatestSeen>(null);
  const [order] = useState(answerOrder);
  const live = useRef(true);

  // The load itself; the state is already "loading" at mount, so only `load` sets it.
  const fetchList = useCallback(
    (silent: boolean) => {
      const seq = order.begin();
      latestRef.current.onLoad();
      backend.fetchGames().then(
        (answer) => {
          if (!live.current || !order.accept(seq)) return;
          const fresh = readGames(answer);
          const { installed, autoUpdate, toast } = latestRef.current;
          const text = versionToast(seen.current, fresh, installed, autoUpdate);
          if (text !== null) toast(text);
          seen.current = latestSeenOf(fresh);
          setGames(fresh);
          setCatalogue({ state: 'ready' });
        },
        (error: unknown) => {
          if (silent || !live.current || !order.accept(seq)) return;
          setCatalogue({ state: 'offline', reason: errorText(error) });
        },
      );
    },
    [backend, order, latestRef],
  );

  const load = useCallback(
    (silent: boolean) => {
      if (!silent) setCatalogue({ state: 'loading' });
      fetchList(silent);
    },
    [fetchList],
  );

  useEffect(() => {
    live.current = true;
    fetchList(false);
    let clock = Date.now();
    const timer = window.setInterval(() => {
      clock = Date.now();
      fetchList(true);
    }, refreshEveryMs);
    const onFocus = () => {
      if (Date.now() - clock < focusRefreshAfterMs) return;
      clock = Date.now();
      fetchList(true);
    };
    window.addEventListener('focus', onFocus);
    return () => {
      live.current = false;
      window.clearInterval(timer);
      window.removeEventListener('focus', onFocus);
    };
  }, [fetchList]);

  return { games, catalogue, load };
}

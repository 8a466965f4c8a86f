import { useCallback, useEffect, useRef, useState } from 'react';
import { fetchOwnedGames, sessionToken } from '../account';
import type { Game } from '../records/types';
import { ownershipChange, unknownOwnership, type Ownership, type OwnershipAnswer } from './ownershipRules';

export interface OwnershipInputs {
  serverUrl: string | undefined;
  // The signed-in account's id; null when signed out.
  accountId: string | null;
  // The server game list; every new list asks again.
  games: readonly Game[];
}

export interface OwnershipState extends Ownership {
  // The ownership load, for callers outside the hook (a sync refused as not owned).
  reload(): void;
}

/** What the signed-in account owns, asked again whenever the account or the game list changes. */
export function useOwnership({ serverUrl, accountId, games }: OwnershipInputs): OwnershipState {
  const [state, setState] = useState<Ownership>(unknownOwnership);
  const latest = useRef({ serverUrl, accountId });
  latest.current = { serverUrl, accountId };
  // Loads are numbered; an answer older than one already applied is dropped.
  const started = useRef(0);
  const applied = useRef(0);

  const reload = useCallback(() => {
    const { serverUrl: base, accountId: forAccount } = latest.current;
    if (!base || forAccount === null || sessionToken(base) === null) return;
    const seq = ++started.current;
    const settle = (answer: OwnershipAnswer) => {
      // An answer for an account no longer signed in must not colour the next one's pages.
      if (latest.current.accountId !== forAccount || seq < applied.current) return;
      const change = ownershipChange(answer);
      if (!change) return;
      applied.current = seq;
      setState((prev) => ({ ...prev, ...change }));
    };
    fetchOwnedGames(base).then(
      (ok) => settle({ ok }),
      (error: unknown) => settle({ error }),
    );
  }, []);

  useEffect(() => {
    if (accountId === null) setState(unknownOwnership);
    else reload();
  }, [accountId, games, reload]);

  return { ...state, reload };
}

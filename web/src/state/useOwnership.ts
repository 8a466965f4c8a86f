import { useCallback, useEffect, useRef, useState } from 'react';
import { fetchOwnedGames, sessionToken } from '../account';
import type { Game } from '../records/types';
import { ownershipChange, unknownOwnership, type Ownership, type OwnershipAnswer } from './ownershipRules';
import { useLatest } from './useLatest';

export interface OwnershipInputs {
  serverUrl: string | undefined;
  // The signed-in account's id; null when signed out.
  accountId: string | null;
  // The server game list; every new list asks again.
  games: readonly Game[];
}

export interface OwnershipState extends Ownership {
  // The first answer for the account now signed in has arrived, a list or a failure.
  answered: boolean;
  // The ownership load, for callers outside the hook (a sync refused as not owned).
  reload(): void;
}

interface Known extends Ownership {
  // The account the answers are for.
  accountId: string | null;
  answered: boolean;
}

const unknownFor = (accountId: string | null): Known => ({ ...unknownOwnership, accountId, answered: false });

/** What the signed-in account owns, asked again whenever the account or the game list changes. */
export function useOwnership({ serverUrl, accountId, games }: OwnershipInputs): OwnershipState {
  const [known, setKnown] = useState(() => unknownFor(accountId));
  // Another account, or none: nothing is known about it yet.
  const switched = known.accountId !== accountId;
  if (switched) setKnown(unknownFor(accountId));
  const latestRef = useLatest({ serverUrl, accountId });
  // Loads are numbered; an answer older than one already applied is dropped.
  const started = useRef(0);
  const applied = useRef(0);

  const reload = useCallback(() => {
    const { serverUrl: base, accountId: forAccount } = latestRef.current;
    if (!base || forAccount === null || sessionToken(base) === null) return;
    const seq = ++started.current;
    const settle = (answer: OwnershipAnswer) => {
      // An answer for an account no longer signed in must not colour the next one's pages.
      if (latestRef.current.accountId !== forAccount || seq < applied.current) return;
      const change = ownershipChange(answer);
      if (change) applied.current = seq;
      setKnown((prev) => (prev.accountId === forAccount ? { ...prev, ...change, answered: true } : prev));
    };
    fetchOwnedGames(base).then(
      (ok) => settle({ ok }),
      (error: unknown) => settle({ error }),
    );
  }, [latestRef]);

  useEffect(() => {
    if (accountId !== null) reload();
  }, [accountId, games, reload]);

  const { owned, admin, answered } = switched ? unknownFor(accountId) : known;
  return { owned, admin, answered, reload };
}

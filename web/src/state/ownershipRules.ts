import { ApiError } from '../account';
import type { OwnedGames } from '../account';

export interface Ownership {
  // null while ownership is unknown, when every game counts as owned.
  owned: ReadonlyMap<string, true> | null;
  admin: boolean;
}

export const unknownOwnership: Ownership = { owned: null, admin: false };

export type OwnershipAnswer = { ok: OwnedGames } | { error: unknown };

// What an ownership answer changes, or null when it changes nothing.
export function ownershipChange(answer: OwnershipAnswer): Partial<Ownership> | null {
  if ('ok' in answer) return { admin: answer.ok.admin, owned: new Map(answer.ok.owned.map((id) => [id, true])) };
  // The server no longer accepts the session: ownership is unknown again. Anything else
  // (the server down, the network gone) says nothing about what the account owns.
  if (answer.error instanceof ApiError && answer.error.status === 401) return { owned: null };
  return null;
}

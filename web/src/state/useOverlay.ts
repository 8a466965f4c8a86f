import { useCallback, useState } from 'react';
import type { CompletionEntry } from '../records/types';
import type { ProgressMap } from './queueRules';

export interface OverlayFocus {
  gameId: string;
  kind: 'install' | 'update' | 'repair';
  fromVersion?: string;
  startedAt: number;
}

export interface Overlay {
  // The game the install overlay follows; null while it is closed.
  focus: OverlayFocus | null;
  open(focus: OverlayFocus): void;
  close(): void;
  // Closes the overlay only when it follows this game.
  closeFor(gameId: string): void;
}

// The completion text of a sync that ended after the overlay opened.
export function doneMessageFor(completed: readonly CompletionEntry[], gameId: string, since: number): string | undefined {
  return completed.find((c) => c.gameId === gameId && c.at >= since)?.message;
}

/**
 * The install overlay's focus. Besides its own operations it closes by itself once its game
 * has neither an entry nor a completion since it opened (a cancelled download, a refused
 * start); a finished sync keeps it open on its completion text.
 */
export function useOverlay(progress: ProgressMap, completed: readonly CompletionEntry[]): Overlay {
  const [focus, setFocus] = useState<OverlayFocus | null>(null);
  const stale =
    focus !== null &&
    !progress.has(focus.gameId) &&
    doneMessageFor(completed, focus.gameId, focus.startedAt) === undefined;
  // Adjusted while rendering, so no frame shows an overlay with nothing left to follow.
  if (stale) setFocus(null);

  const close = useCallback(() => setFocus(null), []);
  const closeFor = useCallback((gameId: string) => setFocus((f) => (f?.gameId === gameId ? null : f)), []);
  return { focus: stale ? null : focus, open: setFocus, close, closeFor };
}

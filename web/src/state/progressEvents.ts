import { isActivePhase } from '../records/gameState';
import type { CompletionEntry, SyncProgress } from '../records/types';
import { removeEntry, type ProgressMap } from './queueRules';

export const maxCompletions = 12;
export const maxSpeedSamples = 90;

// A native progress report replaces the game's entry whole, so page-made keys such as
// `queuedAt` and `verify` go; a finished or cancelled sync leaves the map.
export function applyProgress(progress: ProgressMap, report: SyncProgress): ProgressMap {
  if (report.phase === 'done' || report.phase === 'cancelled') return removeEntry(progress, report.gameId);
  return new Map(progress).set(report.gameId, report);
}

// Newest first, one per game: a game's second completion replaces its first.
export function addCompletion(completed: readonly CompletionEntry[], entry: CompletionEntry): CompletionEntry[] {
  return [entry, ...completed.filter((c) => c.gameId !== entry.gameId)].slice(0, maxCompletions);
}

export interface SpeedHistory {
  // The game the samples belong to; null before the first sample.
  gameId: string | null;
  samples: number[];
}

// One sample of the first active download; a different game starts a fresh history and no
// active download leaves it as it is.
export function sampleSpeed(history: SpeedHistory, progress: ProgressMap): SpeedHistory {
  const active = [...progress.values()].find(isActivePhase);
  if (!active) return history;
  if (active.gameId !== history.gameId) return { gameId: active.gameId, samples: [active.speedBps] };
  return { gameId: active.gameId, samples: [...history.samples, active.speedBps].slice(-maxSpeedSamples) };
}

import type { SyncProgress } from '../records/types';
import { removeEntry, type ProgressMap } from './queueRules';

// A native progress report replaces the game's entry whole, so page-made keys such as
// `queuedAt` and `verify` go; a finished or cancelled sync leaves the map.
export function applyProgress(progress: ProgressMap, report: SyncProgress): ProgressMap {
  if (report.phase === 'done' || report.phase === 'cancelled') return removeEntry(progress, report.gameId);
  return new Map(progress).set(report.gameId, report);
}

import { field, isObject, numberField, textField } from './fields';
import type { SyncOutcome, SyncPhase, SyncProgress } from './types';

const PHASES: ReadonlySet<string> = new Set<SyncPhase>([
  'preparing',
  'downloading',
  'installing',
  'done',
  'paused',
  'cancelled',
  'error',
]);
const OUTCOME_KINDS: ReadonlySet<string> = new Set<SyncOutcome['kind']>([
  'installed',
  'updated',
  'verified',
  'repaired',
]);

function readOutcome(value: unknown): SyncOutcome | null {
  if (!isObject(value)) return null;
  const kind = field(value, 'kind');
  if (typeof kind !== 'string' || !OUTCOME_KINDS.has(kind)) return null;
  return {
    kind: kind as SyncOutcome['kind'],
    version: textField(value, 'version'),
    changed: numberField(value, 'changed'),
    bytes: numberField(value, 'bytes'),
  };
}

function readCode(value: unknown): 'signed_out' | 'not_owned' | null {
  return value === 'signed_out' || value === 'not_owned' ? value : null;
}

// One `sync-progress` payload. Without a game id or a known phase nothing can be done
// with it, so it is dropped (null). Missing `code` and `outcome` read as null.
export function readProgress(value: unknown): SyncProgress | null {
  if (!isObject(value)) return null;
  const gameId = field(value, 'gameId');
  const phase = field(value, 'phase');
  if (typeof gameId !== 'string' || typeof phase !== 'string' || !PHASES.has(phase)) return null;
  const message = field(value, 'message');
  return {
    gameId,
    phase: phase as SyncPhase,
    doneBytes: numberField(value, 'doneBytes'),
    totalBytes: numberField(value, 'totalBytes'),
    speedBps: numberField(value, 'speedBps'),
    file: textField(value, 'file'),
    message: typeof message === 'string' ? message : null,
    code: readCode(field(value, 'code')),
    outcome: readOutcome(field(value, 'outcome')),
  };
}

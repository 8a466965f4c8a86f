import { translate } from '../i18n';
import { formatBytes, formatSpeed, formatTimeLeft, progressPercent } from './format';
import { libraryState } from './gameState';
import type { Game, Library, ProgressEntry, SyncProgress } from './types';

// The line that says what a sync is doing.
export function phaseText(entry: ProgressEntry): string {
  switch (entry.phase) {
    case 'queued':
      return translate('common.queued');
    case 'preparing':
      return translate(entry.totalBytes > 0 ? 'phase.checkingFiles' : 'phase.fileList');
    case 'downloading':
      return [formatSpeed(entry.speedBps), formatTimeLeft(entry)].filter((part) => part !== '').join(', ');
    case 'installing':
      return translate('phase.placing');
    case 'paused':
      return translate('common.paused');
    case 'error':
      return entry.message ?? translate('phase.stopped');
    default:
      return '';
  }
}

// The short status on a game's card, or empty when there is nothing to say.
export function badgeText(game: Game, library: Library): string {
  switch (libraryState(game, library)) {
    case 'busy': {
      const entry = library.progress.get(game.id);
      return `${entry ? progressPercent(entry) : 0}%`;
    }
    case 'queued':
      return translate('common.queued');
    case 'paused':
      return translate('common.paused');
    case 'error':
      return translate('common.stopped');
    case 'update':
      return translate('common.update');
    default:
      return '';
  }
}

// The sentence that reports a finished sync.
export function completionText(payload: SyncProgress, title: string): string {
  const outcome = payload.outcome;
  if (!outcome) return payload.message || translate('inst.installed');
  switch (outcome.kind) {
    case 'installed':
      return translate('done.installed', { title });
    case 'updated':
      return translate('done.updated', {
        title,
        version: outcome.version,
        files: translate('done.files', { count: outcome.changed }),
        size: formatBytes(outcome.bytes),
      });
    case 'verified':
      return translate('done.verified', { title });
    default:
      return translate('done.repaired', { title, count: outcome.changed });
  }
}

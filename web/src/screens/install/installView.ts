import type { ProgressEntry } from '../../records/types';
import type { OverlayFocus } from '../../state/useOverlay';

export type ShownPhase = 'done' | ProgressEntry['phase'];

export const stageKeys = [
  'inst.stageQueued',
  'inst.stagePreparing',
  'inst.stageDownloading',
  'inst.stageInstalling',
  'inst.stageReady',
] as const;

// The overlay's texts for each kind of sync.
export const kindTexts: Record<OverlayFocus['kind'], { working: string; done: string; stopped: string }> = {
  install: { working: 'inst.installing', done: 'inst.installed', stopped: 'inst.installStopped' },
  update: { working: 'inst.updating', done: 'inst.updated', stopped: 'inst.updateStopped' },
  repair: { working: 'inst.repairing', done: 'inst.repaired', stopped: 'inst.repairStopped' },
};

export function shownPhase(progress: ProgressEntry | undefined, done: boolean): ShownPhase {
  if (done) return 'done';
  return progress?.phase ?? 'queued';
}

// Index into `stageKeys`. A held sync stands where it stopped: downloading once bytes came.
export function currentStage(phase: ShownPhase, progress: ProgressEntry | undefined): number {
  switch (phase) {
    case 'done':
      return 4;
    case 'installing':
      return 3;
    case 'downloading':
      return 2;
    case 'preparing':
      return 1;
    case 'paused':
    case 'error':
      return (progress?.doneBytes ?? 0) > 0 ? 2 : 1;
    default:
      return 0;
  }
}

export function fillFraction(phase: ShownPhase, progress: ProgressEntry | undefined): number {
  if (phase === 'done' || phase === 'installing') return 1;
  if (progress && progress.totalBytes > 0) return progress.doneBytes / progress.totalBytes;
  return 0;
}

// The last two segments of a file path in either slash style: "a\b\c.pak" reads "b/c.pak".
export function shortFile(path: string): string {
  return path
    .split(/[/\\]/)
    .filter((segment) => segment !== '')
    .slice(-2)
    .join('/');
}

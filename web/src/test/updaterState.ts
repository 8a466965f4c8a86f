import type { LauncherUpdateState } from '../state/useLauncherUpdater';

/** The launcher updater's state at version 0.6.0, idle with nothing found, `more` in place. */
export const updaterState = (more: Partial<LauncherUpdateState> = {}): LauncherUpdateState => ({
  phase: 'idle',
  current: '0.6.0',
  version: '',
  notes: '',
  percent: 0,
  error: '',
  ...more,
});

import { useCallback, useEffect, useRef, useState } from 'react';
import type { Backend, LauncherOffer } from '../bridge';
import { errorText } from '../records/errorText';
import { useLatest } from './useLatest';

export type LauncherUpdatePhase = 'idle' | 'checking' | 'current' | 'available' | 'downloading' | 'installing' | 'error';

export interface LauncherUpdateState {
  phase: LauncherUpdatePhase;
  current: string;
  /** The version on offer; empty until a check finds one, then kept. */
  version: string;
  notes: string;
  percent: number;
  error: string;
}

const initialState: LauncherUpdateState = { phase: 'idle', current: '', version: '', notes: '', percent: 0, error: '' };

export const firstCheckMs = 8_000;
export const checkEveryMs = 1_800_000;
const checkTimeoutMs = 30_000;

export interface LauncherUpdater {
  state: LauncherUpdateState;
  checkNow(manual?: boolean): Promise<void>;
  /** Installs the version found last; `onStart` runs just before the download begins. */
  install(onStart?: () => void): Promise<void>;
}

/**
 * The launcher's own updates: silent checks 8 s after start and every 30 minutes, checks the
 * user asks for, and the install with its restart. Outside the shell nothing is checked.
 * Checks and installs never overlap: a check asked for while either runs is dropped, and so is
 * an install asked for during an install; an install asked for during a check waits for it.
 */
export function useLauncherUpdater(backend: Backend, onNewVersion?: (version: string) => void): LauncherUpdater {
  const [state, setState] = useState(initialState);
  // Decided once: the page either runs in the launcher or it does not.
  const [shell] = useState(() => (backend.canUpdateLauncher ? backend : null));
  const busy = useRef(false);
  const checking = useRef<Promise<void> | null>(null);
  const found = useRef<LauncherOffer | null>(null);
  const announce = useLatest(onNewVersion);

  const check = useCallback(
    async (manual: boolean) => {
      if (!shell) return;
      if (manual) setState((s) => ({ ...s, phase: 'checking', error: '' }));
      let newVersion = '';
      try {
        const offer = await shell.checkLauncherUpdate(checkTimeoutMs);
        if (offer) {
          if (found.current?.version !== offer.version) newVersion = offer.version;
          found.current = offer;
          setState((s) => ({ ...s, phase: 'available', version: offer.version, notes: offer.notes }));
        } else {
          // An update found earlier stays on offer.
          setState((s) => (s.phase === 'available' ? s : { ...s, phase: manual ? 'current' : 'idle' }));
        }
      } catch (error) {
        if (manual) setState((s) => ({ ...s, phase: 'error', error: errorText(error) }));
      }
      // The root's callback is not part of the check: its failure neither marks the check
      // failed nor rejects this promise.
      if (newVersion !== '') {
        try {
          announce.current?.(newVersion);
        } catch (error) {
          console.error(error);
        }
      }
    },
    [shell, announce],
  );

  const checkNow = useCallback(
    async (manual = false) => {
      if (!shell || busy.current) return;
      busy.current = true;
      const running = check(manual).finally(() => {
        busy.current = false;
        checking.current = null;
      });
      checking.current = running;
      await running;
    },
    [shell, check],
  );

  const install = useCallback(async (onStart?: () => void) => {
    // "Update" pressed during a check installs what that check finds.
    if (checking.current) await checking.current;
    const offer = found.current;
    if (!shell || !offer || busy.current) return;
    busy.current = true;
    onStart?.();
    let size = 0;
    let received = 0;
    setState((s) => ({ ...s, phase: 'downloading', percent: 0, error: '' }));
    try {
      await shell.installLauncherUpdate(offer.version, (progress) => {
        if (progress.event === 'Started') {
          size = progress.contentLength;
        } else if (progress.event === 'Progress') {
          received += progress.chunkLength;
          if (size > 0) {
            const percent = Math.min(100, Math.round((received / size) * 100));
            setState((s) => ({ ...s, percent }));
          }
        } else {
          setState((s) => ({ ...s, phase: 'installing', percent: 100 }));
        }
      });
      // Never answers: the hook stays "installing" until the new launcher replaces the page.
      await shell.restartLauncher();
    } catch (error) {
      setState((s) => ({ ...s, phase: 'error', error: errorText(error) }));
    } finally {
      busy.current = false;
    }
  }, [shell]);

  useEffect(() => {
    if (!shell) return undefined;
    let live = true;
    shell.launcherVersion().then(
      (version) => {
        if (live) setState((s) => ({ ...s, current: version }));
      },
      () => {},
    );
    const first = window.setTimeout(() => void checkNow(false), firstCheckMs);
    const every = window.setInterval(() => void checkNow(false), checkEveryMs);
    return () => {
      live = false;
      window.clearTimeout(first);
      window.clearInterval(every);
    };
  }, [shell, checkNow]);

  return { state, checkNow, install };
}

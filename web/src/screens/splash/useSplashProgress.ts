import { useEffect, useState } from 'react';
import { useLatest } from '../../state/useLatest';
import type { SplashStep } from '../props';

export const minimumMs = 2_800;
export const forcedMs = 9_000;
export const pauseMs = 280;
export const leavingMs = 700;
// Each frame the bar moves this share of the way to its target.
const easing = 0.1;

/** The share of the steps that are done. With no steps there is nothing to wait for. */
export function doneFraction(steps: readonly SplashStep[]): number {
  if (steps.length === 0) return 1;
  return steps.filter((step) => step.done).length / steps.length;
}

export interface SplashProgress {
  // From 0 to 1: what the bar shows.
  shown: number;
  leaving: boolean;
}

/**
 * The splash's progress, one step per animation frame from its first render: the bar follows
 * the steps but reaches the end no sooner than 2.8 s, and at 9 s it ends regardless. Once at
 * the end it stops asking for frames, starts leaving 280 ms later and calls `onDone` 700 ms
 * after that. Taken down early, it leaves no frame or timer behind and never calls `onDone`.
 */
export function useSplashProgress(steps: readonly SplashStep[], onDone: () => void): SplashProgress {
  const [start] = useState(() => performance.now());
  const [shown, setShown] = useState(0);
  const [leaving, setLeaving] = useState(false);
  // Read afresh on every frame.
  const latestSteps = useLatest(steps);
  const latestOnDone = useLatest(onDone);

  useEffect(() => {
    let progress = 0;
    let frame = 0;
    let timer: number | undefined;
    const step = () => {
      const elapsed = performance.now() - start;
      const done = elapsed >= forcedMs ? 1 : doneFraction(latestSteps.current);
      const target = Math.min(done, elapsed / minimumMs, 1);
      if (target >= 1 && elapsed >= minimumMs) {
        setShown(1);
        timer = window.setTimeout(() => {
          setLeaving(true);
          timer = window.setTimeout(() => latestOnDone.current(), leavingMs);
        }, pauseMs);
        return;
      }
      progress += (target - progress) * easing;
      setShown(progress);
      frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => {
      cancelAnimationFrame(frame);
      window.clearTimeout(timer);
    };
  }, [start, latestSteps, latestOnDone]);

  return { shown, leaving };
}

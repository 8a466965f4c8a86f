import { useEffect, useState } from 'react';
import { useTranslate } from '../i18n';
import { countdownCells, countdownTarget } from './countdown';

export interface Countdown {
  label: string;
  cells: { value: string; unit: string }[];
}

/** The clock, renewed at every whole second of it while the page shows. */
export function useSecondClock(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    let timer = 0;
    const renew = () => {
      const current = new Date();
      // A hidden page draws nothing; skipping the render keeps a minimized launcher idle.
      if (!document.hidden) setNow(current);
      timer = window.setTimeout(renew, 1000 - (current.getTime() % 1000));
    };
    timer = window.setTimeout(renew, 1000 - (Date.now() % 1000));
    return () => window.clearTimeout(timer);
  }, []);
  return now;
}

/** The countdown running at `now` in the active language's texts, or null when none runs. */
export function readCountdown(now: Date, t: (key: string) => string): Countdown | null {
  const target = countdownTarget(now);
  if (!target) return null;
  return {
    label: t(target.label),
    cells: countdownCells(target.at, now).map((cell) => ({ value: cell.value, unit: t(cell.unit) })),
  };
}

/** The countdown to Christmas Day or the New Year, renewed every second. */
export function useCountdown(): Countdown | null {
  const t = useTranslate();
  return readCountdown(useSecondClock(), t);
}

export type CountdownLabel = 'fest.untilChristmas' | 'fest.untilNewYear';

export interface CountdownTarget {
  at: Date;
  label: CountdownLabel;
}

/** Local midnight of Christmas Day through 24 December, of New Year's Day from the 26th;
 *  none on Christmas Day and outside December. */
export function countdownTarget(date: Date): CountdownTarget | null {
  if (date.getMonth() !== 11) return null;
  const year = date.getFullYear();
  const day = date.getDate();
  if (day < 25) return { at: new Date(year, 11, 25), label: 'fest.untilChristmas' };
  if (day === 25) return null;
  return { at: new Date(year + 1, 0, 1), label: 'fest.untilNewYear' };
}

export type CountdownUnit = 'fest.days' | 'fest.hours' | 'fest.minutes' | 'fest.seconds';

export interface CountdownCell {
  value: string;
  unit: CountdownUnit;
}

const twoDigits = (n: number) => String(n).padStart(2, '0');

/** Days, hours, minutes and seconds left, whole seconds, never below zero. */
export function countdownCells(target: Date, now: Date): CountdownCell[] {
  const s = Math.max(0, Math.floor((target.getTime() - now.getTime()) / 1000));
  return [
    { value: twoDigits(Math.floor(s / 86400)), unit: 'fest.days' },
    { value: twoDigits(Math.floor((s % 86400) / 3600)), unit: 'fest.hours' },
    { value: twoDigits(Math.floor((s % 3600) / 60)), unit: 'fest.minutes' },
    { value: twoDigits(s % 60), unit: 'fest.seconds' },
  ];
}

/** The banner's greeting when no countdown runs. */
export function greetingKey(date: Date): 'fest.merry' | 'fest.newYear' | 'fest.holidays' {
  if (date.getMonth() === 11 && date.getDate() === 25) return 'fest.merry';
  if (date.getMonth() === 0) return 'fest.newYear';
  return 'fest.holidays';
}

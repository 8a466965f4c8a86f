import { localeDate, localeNumber, translate } from '../i18n';
import { readDate } from './readDate';
import type { ProgressEntry } from './types';

const UNITS = ['B', 'KB', 'MB', 'GB', 'TB'] as const;
const DECIMALS = [0, 0, 1, 2, 2] as const;

export function formatBytes(bytes: number): string {
  if (!Number.isFinite(bytes) || bytes <= 0) return `${localeNumber(0)} MB`;
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit += 1;
  }
  const decimals = DECIMALS[unit];
  const number = localeNumber(value, {
    minimumFractionDigits: decimals,
    maximumFractionDigits: decimals,
  });
  return `${number} ${UNITS[unit]}`;
}

export function formatSpeed(bytesPerSecond: number): string {
  return `${formatBytes(bytesPerSecond)}/s`;
}

export function formatTimeLeft(entry: ProgressEntry): string {
  if (entry.speedBps <= 0) return '';
  const seconds = Math.ceil((entry.totalBytes - entry.doneBytes) / entry.speedBps);
  if (seconds < 60) return translate('time.underMinute');
  const minutes = Math.round(seconds / 60);
  if (minutes < 60) return translate('time.minutes', { minutes });
  return translate('time.hours', { hours: Math.floor(minutes / 60), minutes: minutes % 60 });
}

/** How much of a sync's bytes are done: "{done} of {total}" in the display language. */
export function bytesOf(entry: ProgressEntry): string {
  return translate('common.bytesOf', { done: formatBytes(entry.doneBytes), total: formatBytes(entry.totalBytes) });
}

export function progressPercent(entry: ProgressEntry): number {
  if (entry.totalBytes <= 0) return 0;
  // Multiplying first keeps whole numbers whole: 29 / 100 * 100 is 28.999999999999996.
  const percent = Math.floor((entry.doneBytes * 100) / entry.totalBytes);
  return Math.min(100, Math.max(0, percent));
}

// A short date, or empty for a text that is no date and for placeholder dates before 2000.
export function formatDate(text: string): string {
  const date = readDate(text);
  if (!date || date.getFullYear() < 2000) return '';
  return localeDate(date, { year: 'numeric', month: 'short', day: 'numeric' });
}

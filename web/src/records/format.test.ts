import { describe, expect, it } from 'vitest';
import { testEntry } from '../test/testRecords';
import { formatBytes, formatDate, formatSpeed, formatTimeLeft, progressPercent } from './format';

describe('formatBytes', () => {
  it.each([
    { bytes: 0, text: '0 MB', why: 'nothing reads as megabytes' },
    { bytes: -5, text: '0 MB', why: 'a negative count' },
    { bytes: Number.NaN, text: '0 MB', why: 'not a number' },
    { bytes: Number.POSITIVE_INFINITY, text: '0 MB', why: 'not finite' },
    { bytes: 512, text: '512 B', why: 'bytes have no decimals' },
    { bytes: 1023, text: '1,023 B', why: 'the largest count in bytes, grouped' },
    { bytes: 1024, text: '1 KB', why: 'the first kilobyte' },
    { bytes: 1536, text: '2 KB', why: 'kilobytes have no decimals' },
    { bytes: 1048575, text: '1,024 KB', why: 'below a megabyte stays in KB even when it rounds up' },
    { bytes: 1048576, text: '1.0 MB', why: 'megabytes have one decimal' },
    { bytes: 5452595, text: '5.2 MB', why: 'rounded to one decimal' },
    { bytes: 1073741824, text: '1.00 GB', why: 'gigabytes have two decimals' },
    { bytes: 6871947674, text: '6.40 GB', why: 'rounded to two decimals' },
    { bytes: 2 ** 40, text: '1.00 TB', why: 'the largest unit' },
    { bytes: 2 ** 50, text: '1,024.00 TB', why: 'past the largest unit the count stays in TB' },
  ])('$bytes gives $text: $why', ({ bytes, text }) => {
    expect(formatBytes(bytes)).toBe(text);
  });
});

describe('formatSpeed', () => {
  it.each([
    { speed: 0, text: '0 MB/s', why: 'a stalled download' },
    { speed: 44040192, text: '42.0 MB/s', why: 'the size of a second' },
  ])('$speed gives $text: $why', ({ speed, text }) => {
    expect(formatSpeed(speed)).toBe(text);
  });
});

describe('formatTimeLeft', () => {
  const left = (seconds: number, speedBps = 1000) =>
    testEntry('downloading', { doneBytes: 500, totalBytes: 500 + seconds * speedBps, speedBps });

  it.each([
    { entry: left(100, 0), text: '', why: 'no speed, no estimate' },
    { entry: left(100, -1), text: '', why: 'a negative speed' },
    { entry: left(59), text: 'less than a minute left', why: 'under a minute' },
    { entry: left(59.2), text: '1 min left', why: 'a started second counts whole: 60 s' },
    { entry: left(90), text: '2 min left', why: '1.5 minutes round up' },
    { entry: left(3569), text: '59 min left', why: '59.48 minutes round down' },
    { entry: left(3570), text: '1 h 0 min left', why: '59.5 minutes round to a whole hour' },
    { entry: left(7290), text: '2 h 2 min left', why: '121.5 minutes' },
  ])('$text: $why', ({ entry, text }) => {
    expect(formatTimeLeft(entry)).toBe(text);
  });
});

describe('progressPercent', () => {
  const of = (doneBytes: number, totalBytes: number) => testEntry('downloading', { doneBytes, totalBytes });

  it.each([
    { entry: of(10, 0), percent: 0, why: 'an unknown total' },
    { entry: of(10, -1), percent: 0, why: 'a negative total' },
    { entry: of(999, 1000), percent: 99, why: 'rounded down: not done until done' },
    { entry: of(29, 100), percent: 29, why: '29 / 100 * 100 is 28.999999999999996 in floating point' },
    { entry: of(1000, 1000), percent: 100, why: 'complete' },
    { entry: of(1500, 1000), percent: 100, why: 'more than the total is still 100' },
    { entry: of(-5, 1000), percent: 0, why: 'never below 0' },
  ])('$percent: $why', ({ entry, percent }) => {
    expect(progressPercent(entry)).toBe(percent);
  });
});

describe('formatDate', () => {
  const english = (date: Date) =>
    new Intl.DateTimeFormat('en', { year: 'numeric', month: 'short', day: 'numeric' }).format(date);

  it.each([
    { text: '2026-11-02', shown: 'Nov 2, 2026', why: 'a date alone is that calendar day' },
    { text: '2000-01-01', shown: 'Jan 1, 2000', why: 'the first day shown' },
    {
      text: '2026-11-02T10:00:00Z',
      shown: english(new Date(Date.UTC(2026, 10, 2, 10))),
      why: 'a date-time shows its local day',
    },
  ])('$text shows $shown: $why', ({ text, shown }) => {
    expect(formatDate(text)).toBe(shown);
  });

  it.each([
    { text: '', why: 'an empty text' },
    { text: 'soon', why: 'no date' },
    { text: '1999-12-31', why: 'placeholder dates before 2000 show nothing' },
    { text: '2026-02-31', why: 'an impossible day is no date (V8 would show 3 March)' },
    { text: '2026-13-01', why: 'no month 13' },
  ])('$text shows nothing: $why', ({ text }) => {
    expect(formatDate(text)).toBe('');
  });
});

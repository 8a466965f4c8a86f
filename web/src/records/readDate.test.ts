import { describe, expect, it } from 'vitest';
import { readDate } from './readDate';

// Expected local times are built from parts, so these rows hold in any time zone.
const local = (...parts: [number, number, number, number?, number?, number?, number?]) => {
  const [year, month, day, hours = 0, minutes = 0, seconds = 0, millis = 0] = parts;
  const date = new Date(0);
  date.setFullYear(year, month - 1, day);
  date.setHours(hours, minutes, seconds, millis);
  return date;
};

describe('readDate', () => {
  it.each([
    { text: '2026-11-02', date: local(2026, 11, 2), why: 'a date alone is that day at local midnight' },
    { text: '2024-02-29', date: local(2024, 2, 29), why: 'a leap day' },
    { text: '2000-02-29', date: local(2000, 2, 29), why: 'every 400th year is a leap year' },
    { text: '2026-12-31T23:59:59', date: local(2026, 12, 31, 23, 59, 59), why: 'no offset: local time' },
    { text: '2026-11-02T08:15', date: local(2026, 11, 2, 8, 15), why: 'seconds may be left out' },
    { text: '0099-01-01', date: local(99, 1, 1), why: 'year 99 stays year 99, not 1999' },
  ])('reads $text as local time: $why', ({ text, date }) => {
    expect(readDate(text)?.getTime()).toBe(date.getTime());
  });

  it.each([
    { text: '2026-11-02T10:30:00Z', iso: '2026-11-02T10:30:00.000Z', why: 'UTC' },
    { text: '2026-11-02T10:30:00.123456Z', iso: '2026-11-02T10:30:00.123Z', why: 'a fraction to the millisecond' },
    { text: '2026-11-02T10:30:00,5Z', iso: '2026-11-02T10:30:00.500Z', why: 'a decimal comma' },
    { text: '2026-11-02T01:30:00+05:30', iso: '2026-11-01T20:00:00.000Z', why: 'an offset east, the day before in UTC' },
    { text: '2026-11-02T22:30-0800', iso: '2026-11-03T06:30:00.000Z', why: 'a basic offset west' },
    { text: '2026-11-02T10:30:00-03', iso: '2026-11-02T13:30:00.000Z', why: 'an offset of hours only' },
  ])('reads $text: $why', ({ text, iso }) => {
    expect(readDate(text)?.toISOString()).toBe(iso);
  });

  it.each([
    { text: '2026-02-31', why: 'no 31 February (V8 would read 3 March)' },
    { text: '2026-02-29', why: '2026 is no leap year' },
    { text: '1900-02-29', why: 'a century is no leap year unless divisible by 400' },
    { text: '2026-04-31', why: 'April has 30 days' },
    { text: '2026-13-01', why: 'no month 13' },
    { text: '2026-00-10', why: 'no month 0' },
    { text: '2026-01-00', why: 'no day 0' },
    { text: '2026-11-02T24:00:00Z', why: 'no hour 24' },
    { text: '2026-11-02T10:60Z', why: 'no minute 60' },
    { text: '2026-11-02T10:30:60Z', why: 'no second 60' },
    { text: '2026-11-02T10:30:00+24:00', why: 'no offset of a day' },
    { text: '', why: 'empty' },
    { text: 'soon', why: 'no date' },
    { text: 'Nov 2, 2026', why: 'an engine-dependent form' },
    { text: '2026-11-2', why: 'a one-digit day' },
    { text: '20261102', why: 'the basic date form' },
    { text: ' 2026-11-02', why: 'a leading blank' },
    { text: '2026-11-02 10:30:00', why: 'a blank in place of T' },
    { text: '2026-11-02T', why: 'a T without a time' },
    { text: '2026-11-02T10:30:00Zjunk', why: 'text after the date-time' },
    { text: '+002026-11-02', why: 'an expanded year' },
  ])('reads $text as no date: $why', ({ text }) => {
    expect(readDate(text)).toBeNull();
  });
});

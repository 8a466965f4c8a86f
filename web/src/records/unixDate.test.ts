import { describe, expect, it } from 'vitest';
import { dateFromUnixSeconds } from './unixDate';

describe('dateFromUnixSeconds', () => {
  it.each([
    { seconds: 1_767_225_600, iso: '2026-01-01T00:00:00.000Z', why: 'a day in 2026' },
    { seconds: 0, iso: '1970-01-01T00:00:00.000Z', why: 'the epoch itself is a date' },
    { seconds: -86_400, iso: '1969-12-31T00:00:00.000Z', why: 'a day before the epoch' },
    { seconds: 1.5, iso: '1970-01-01T00:00:01.500Z', why: 'a fraction of a second' },
    { seconds: 8.64e12, iso: '+275760-09-13T00:00:00.000Z', why: 'the last moment a date holds' },
  ])('$seconds: $why', ({ seconds, iso }) => {
    expect(dateFromUnixSeconds(seconds)?.toISOString()).toBe(iso);
  });

  it.each([
    { seconds: 1e16, why: 'far beyond the range of a date' },
    { seconds: 8.64e12 + 1, why: 'one second past the last date' },
    { seconds: -8.64e12 - 1, why: 'one second before the first date' },
    { seconds: Number.NaN, why: 'not a number' },
    { seconds: Number.POSITIVE_INFINITY, why: 'infinity' },
  ])('$seconds is no date: $why', ({ seconds }) => {
    expect(dateFromUnixSeconds(seconds)).toBeNull();
  });
});

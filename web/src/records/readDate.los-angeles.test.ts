import { describe, expect, it } from 'vitest';
import { formatDate } from './format';
import { readDate } from './readDate';

// Runs with TZ=America/Los_Angeles (see vite.config.ts): 8 hours behind UTC in November.
describe('readDate west of UTC', () => {
  it('runs in a zone where UTC midnight is the evening before', () => {
    expect(new Date(Date.UTC(2026, 10, 2)).getTimezoneOffset()).toBe(480);
  });

  it.each([
    { text: '2026-11-02', day: 2, hours: 0, why: 'a date alone is 2 November, not the evening of the 1st' },
    { text: '2026-11-01', day: 1, hours: 0, why: 'midnight of the day the clocks go back' },
    { text: '2026-11-02T00:30:00Z', day: 1, hours: 16, why: 'a UTC time shows in local time' },
  ])('reads $text: $why', ({ text, day, hours }) => {
    const date = readDate(text);
    expect(date?.getMonth()).toBe(10);
    expect(date?.getDate()).toBe(day);
    expect(date?.getHours()).toBe(hours);
  });
});

describe('formatDate west of UTC', () => {
  it('shows a date alone as that calendar day', () => {
    expect(formatDate('2026-11-02')).toBe('Nov 2, 2026');
  });
});

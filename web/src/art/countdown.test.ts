import { describe, expect, it } from 'vitest';
import { translate } from '../i18n';
import { countdownTarget, greetingKey } from './countdown';
import { readCountdown } from './useCountdown';

const at = (month: number, day: number, hours = 12, minutes = 0, seconds = 0, year = 2026) =>
  new Date(year, month - 1, day, hours, minutes, seconds);

describe('countdownTarget', () => {
  it.each([
    { now: at(12, 1), target: at(12, 25, 0), label: 'fest.untilChristmas', reason: 'early December counts to Christmas Day' },
    { now: at(12, 24, 23, 59, 59), target: at(12, 25, 0), label: 'fest.untilChristmas', reason: 'the last second before it still counts' },
    { now: at(12, 25, 0), target: null, label: null, reason: 'Christmas Day has no countdown' },
    { now: at(12, 26, 0), target: at(1, 1, 0, 0, 0, 2027), label: 'fest.untilNewYear', reason: 'from the 26th to the New Year of the next year' },
    { now: at(12, 31, 23, 59, 59), target: at(1, 1, 0, 0, 0, 2027), label: 'fest.untilNewYear', reason: 'New Year’s Eve' },
    { now: at(1, 3), target: null, label: null, reason: 'January has none' },
    { now: at(7, 15), target: null, label: null, reason: 'nor any other month' },
  ])('$reason', ({ now, target, label }) => {
    const found = countdownTarget(now);
    expect(found?.at.getTime() ?? null).toBe(target?.getTime() ?? null);
    expect(found?.label ?? null).toBe(label);
  });
});

describe('readCountdown', () => {
  it.each([
    { now: at(12, 24, 23), cells: ['00', '01', '00', '00'], label: 'until Christmas Day', reason: 'one hour before Christmas Day' },
    { now: at(12, 1, 0, 0, 0), cells: ['24', '00', '00', '00'], label: 'until Christmas Day', reason: 'whole days' },
    { now: at(12, 24, 23, 59, 58, 2026), cells: ['00', '00', '00', '02'], label: 'until Christmas Day', reason: 'seconds' },
    { now: at(12, 26, 10, 29, 30), cells: ['05', '13', '30', '30'], label: 'until the New Year', reason: 'on the 26th it counts to 1 January' },
  ])('$reason', ({ now, cells, label }) => {
    const countdown = readCountdown(now, translate)!;
    expect(countdown.label).toBe(label);
    expect(countdown.cells.map((c) => c.value)).toEqual(cells);
    expect(countdown.cells.map((c) => c.unit)).toEqual(['days', 'hrs', 'min', 'sec']);
  });

  it('reads a part of a second as the whole second still to come, never below zero', () => {
    expect(readCountdown(new Date(at(12, 24, 23, 59, 59).getTime() + 999), translate)!.cells.map((c) => c.value)).toEqual([
      '00',
      '00',
      '00',
      '00',
    ]);
  });
});

describe('greetingKey', () => {
  it.each([
    { now: at(12, 25), key: 'fest.merry', reason: 'Christmas Day' },
    { now: at(1, 1, 0), key: 'fest.newYear', reason: 'New Year’s Day' },
    { now: at(1, 6, 23), key: 'fest.newYear', reason: 'the last day of the season' },
    { now: at(7, 15), key: 'fest.holidays', reason: 'the season forced on in July' },
  ])('$reason', ({ now, key }) => {
    expect(greetingKey(now)).toBe(key);
  });
});

import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render } from '../test/render';
import { FestiveBanner } from './FestiveBanner';

const season = vi.hoisted(() => ({ on: true }));
vi.mock('./season', async (original) => ({
  ...(await original<typeof import('./season')>()),
  get festiveSeason() {
    return season.on;
  },
}));

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  season.on = true;
});

const at = (month: number, day: number, hours = 12, minutes = 0, seconds = 0, year = 2026) =>
  new Date(year, month - 1, day, hours, minutes, seconds);

function banner() {
  const section = render(<FestiveBanner />).container.querySelector('section');
  return {
    section,
    cells: () => [...section!.querySelectorAll('.xb-bauble')].map((b) => `${b.querySelector('b')!.textContent} ${b.querySelector('span')!.textContent}`),
    note: () => section!.querySelector('.xb-note')?.textContent ?? null,
    greeting: () => section!.querySelector('.xb-greeting')?.textContent ?? null,
  };
}

describe('FestiveBanner', () => {
  it('greets, then counts down in four baubles as a timer that is not announced', () => {
    vi.setSystemTime(at(12, 24, 23));
    const { section, cells, note, greeting } = banner();
    expect(section!.className).toBe('xmas-banner');
    expect(section!.getAttribute('aria-label')).toBe("Season's greetings");
    expect(section!.querySelector('.xb-copy h2.xb-title')!.innerHTML).toBe('Merry Christmas <span>from Quillmarsh Studio</span>');
    expect(section!.querySelector('.xb-lede')!.textContent).toBe(
      'Thanks for playing with us this year. Grab a hot drink and settle in for the holidays.',
    );
    const timer = section!.querySelector('.xb-count')!;
    expect([timer.getAttribute('role'), timer.getAttribute('aria-live'), timer.getAttribute('aria-label')]).toEqual([
      'timer',
      'off',
      'until Christmas Day',
    ]);
    expect(cells()).toEqual(['00 days', '01 hrs', '00 min', '00 sec']);
    expect(note()).toBe('until Christmas Day');
    expect(greeting()).toBeNull();
  });

  it.each([
    { now: at(12, 25, 9), greeting: 'Merry Christmas! 🎄', reason: 'Christmas Day' },
    { now: at(1, 1, 0, 0, 0, 2027), greeting: 'Happy New Year! ✨', reason: '1 January' },
    { now: at(1, 6, 22, 0, 0, 2027), greeting: 'Happy New Year! ✨', reason: '6 January' },
    { now: at(7, 15), greeting: 'Happy holidays! ❄', reason: 'forced on in July' },
  ])('shows the greeting instead of a countdown: $reason', ({ now, greeting }) => {
    vi.setSystemTime(now);
    const shown = banner();
    expect(shown.greeting()).toBe(greeting);
    expect(shown.section!.querySelector('.xb-count')).toBeNull();
  });

  it('turns from the countdown to the greeting when Christmas Day begins', () => {
    vi.setSystemTime(at(12, 24, 23, 59, 57, 2026).getTime() + 400);
    const shown = banner();
    expect(shown.cells()[3]).toBe('02 sec');
    act(() => vi.advanceTimersByTime(1600));
    expect(shown.cells()[3]).toBe('01 sec');
    act(() => vi.advanceTimersByTime(1000));
    expect(shown.greeting()).toBe('Merry Christmas! 🎄');
  });

  it('is absent out of season', () => {
    season.on = false;
    vi.setSystemTime(at(12, 24, 23));
    expect(banner().section).toBeNull();
  });
});

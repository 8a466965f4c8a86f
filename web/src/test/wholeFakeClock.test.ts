import { afterEach, describe, expect, it, vi } from 'vitest';

afterEach(() => {
  vi.useRealTimers();
});

describe('the fake clock a test gets from vi.useFakeTimers()', () => {
  it.each([
    { clock: 'Date.now', read: () => Date.now() },
    { clock: 'new Date()', read: () => new Date().getTime() },
    { clock: 'performance.now', read: () => performance.now() },
  ])('$clock moves with the fake clock and only with it', ({ read }) => {
    vi.useFakeTimers();
    const before = read();
    expect(read()).toBe(before);
    vi.advanceTimersByTime(250);
    expect(read() - before).toBe(250);
  });

  it('starts at one fixed moment, whatever the day of the run', () => {
    vi.useFakeTimers();
    expect(new Date().toISOString()).toBe('2026-06-10T12:00:00.000Z');
  });

  it.each([
    { scheduler: 'setTimeout', schedule: (fn: () => void) => setTimeout(fn, 100), due: 100 },
    { scheduler: 'setInterval', schedule: (fn: () => void) => setInterval(fn, 100), due: 100 },
    { scheduler: 'requestAnimationFrame', schedule: (fn: () => void) => requestAnimationFrame(fn), due: 16 },
  ])('$scheduler runs its callback when the fake clock reaches it', ({ schedule, due }) => {
    vi.useFakeTimers();
    const fn = vi.fn();
    schedule(fn);
    vi.advanceTimersByTime(due - 1);
    expect(fn).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(fn).toHaveBeenCalledTimes(1);
  });

  it.each([
    { toFake: ['setTimeout', 'clearTimeout', 'Date'] as const, refused: 'leaves performance real' },
    { toFake: ['setTimeout', 'performance'] as const, refused: 'leaves Date real' },
    { toFake: ['setInterval', 'clearInterval'] as const, refused: 'leaves Date and performance real' },
  ])('is refused when toFake $refused', ({ toFake, refused }) => {
    expect(() => vi.useFakeTimers({ toFake: [...toFake] })).toThrow(refused);
    expect(vi.isFakeTimers()).toBe(false);
  });

  it('takes a list that fakes both time readers', () => {
    vi.useFakeTimers({ toFake: ['Date', 'performance'] });
    const before = performance.now();
    vi.advanceTimersByTime(40);
    expect(performance.now() - before).toBe(40);
  });
});

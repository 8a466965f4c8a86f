import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, renderHook } from '../test/render';
import { useCountdown } from './useCountdown';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const at = (month: number, day: number, hours = 12, minutes = 0, seconds = 0, year = 2026) =>
  new Date(year, month - 1, day, hours, minutes, seconds);

describe('useCountdown', () => {
  it('renews at every whole second of the clock, not a second after mounting', () => {
    vi.useFakeTimers();
    vi.setSystemTime(at(12, 26, 0, 0, 0).getTime() + 700);
    const { result, unmount } = renderHook(useCountdown);
    const seconds = () => result.current!.cells[3]!.value;
    expect(result.current!.label).toBe('until the New Year');
    // 0.7 s after midnight: 5 days 23:59:59 and a part left.
    expect(seconds()).toBe('59');
    // Renewed at 00:00:01.000, not at 00:00:01.700, a second after mounting.
    act(() => vi.advanceTimersByTime(1000));
    expect(seconds()).toBe('59');
    act(() => vi.advanceTimersByTime(300));
    expect(seconds()).toBe('58');
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('renders nothing while the page is hidden and catches up at the next second once shown', () => {
    vi.useFakeTimers();
    vi.setSystemTime(at(12, 26, 0, 0, 0));
    let hidden = false;
    const visibility = vi.spyOn(document, 'hidden', 'get').mockImplementation(() => hidden);
    let renders = 0;
    const { result, unmount } = renderHook(() => {
      renders += 1;
      return useCountdown();
    });
    const seconds = () => result.current!.cells[3]!.value;
    const shownRenders = renders;
    hidden = true;
    act(() => vi.advanceTimersByTime(5000));
    expect(renders).toBe(shownRenders);
    expect(seconds()).toBe('00');
    hidden = false;
    act(() => vi.advanceTimersByTime(1000));
    // 00:00:06 on the 26th: 5 days 23:59:54 left.
    expect(seconds()).toBe('54');
    unmount();
    visibility.mockRestore();
  });
});

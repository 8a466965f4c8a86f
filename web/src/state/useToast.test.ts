import { act } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { cleanup, renderHook } from '../test/render';
import { useToast } from './useToast';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

it('shows a text for 5,000 ms, a newer text replacing it and restarting the timer', () => {
  const hook = renderHook(() => useToast());
  act(() => hook.result.current.show('First'));
  act(() => vi.advanceTimersByTime(4_000));
  act(() => hook.result.current.show('Second'));
  act(() => vi.advanceTimersByTime(4_999));
  // The first text's timer must not clear the second one early.
  expect(hook.result.current.text).toBe('Second');
  act(() => vi.advanceTimersByTime(1));
  expect(hook.result.current.text).toBe('');
});

it('leaves no timer running once taken down', () => {
  const hook = renderHook(() => useToast());
  act(() => hook.result.current.show('Bye'));
  hook.unmount();
  expect(vi.getTimerCount()).toBe(0);
});

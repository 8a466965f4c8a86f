import { vi } from 'vitest';
import { cleanup } from './render';

/** Takes away what a test of the page left: its rendered trees, a fake clock, stubbed
 *  globals such as fetch, and the page's storage, where a session may be kept. */
export function resetPage() {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  localStorage.clear();
  sessionStorage.clear();
}

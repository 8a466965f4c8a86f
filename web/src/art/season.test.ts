import { afterEach, describe, expect, it, vi } from 'vitest';
import type { PageEnvironment } from './pageEnvironment';
import { readReducedMotion, reducedMotionQuery } from './reducedMotion';
import { decideSeason, seasonKey } from './season';

function memoryStorage(initial: Record<string, string> = {}): Storage {
  const data = new Map(Object.entries(initial));
  return {
    get length() {
      return data.size;
    },
    clear: () => data.clear(),
    getItem: (key) => data.get(key) ?? null,
    key: (i) => [...data.keys()][i] ?? null,
    removeItem: (key) => void data.delete(key),
    setItem: (key, value) => void data.set(key, String(value)),
  };
}

const throwing = (): Storage => {
  throw new DOMException('The operation is insecure.', 'SecurityError');
};

function page(date: Date, { query = '', storage = memoryStorage() as Storage | (() => Storage) } = {}): PageEnvironment {
  return {
    now: () => date,
    query: () => query,
    storage: typeof storage === 'function' ? storage : () => storage,
    matches: () => false,
  };
}

const july = new Date(2026, 6, 15, 12);
const christmasEve = new Date(2026, 11, 24, 12);

describe('decideSeason', () => {
  it.each([
    { reason: 'stored "on" wins over July', env: page(july, { storage: memoryStorage({ [seasonKey]: 'on' }) }), on: true },
    { reason: 'stored "off" wins over 24 December', env: page(christmasEve, { storage: memoryStorage({ [seasonKey]: 'off' }) }), on: false },
    { reason: 'no override: 1 December is in', env: page(new Date(2026, 11, 1, 0, 0, 0)), on: true },
    { reason: 'no override: 6 January is in until its last second', env: page(new Date(2027, 0, 6, 23, 59, 59)), on: true },
    { reason: 'no override: 30 November is out', env: page(new Date(2026, 10, 30, 23, 59, 59)), on: false },
    { reason: 'no override: 7 January is out', env: page(new Date(2027, 0, 7, 0, 0, 0)), on: false },
    { reason: 'an unknown stored value leaves it to the calendar', env: page(july, { storage: memoryStorage({ [seasonKey]: 'yes' }) }), on: false },
    { reason: 'storage that throws: the calendar decides (in)', env: page(christmasEve, { query: '?season=off', storage: throwing }), on: true },
    { reason: 'storage that throws: the calendar decides (out)', env: page(july, { query: '?season=on', storage: throwing }), on: false },
  ])('$reason', ({ env, on }) => {
    expect(decideSeason(env)).toBe(on);
  });

  it.each([
    { query: '?season=on', before: {}, date: july, on: true, stored: 'on', reason: 'season=on turns July on and is remembered' },
    { query: '?season=off', before: {}, date: christmasEve, on: false, stored: 'off', reason: 'season=off hides 24 December and is remembered' },
    { query: '?season=auto', before: { [seasonKey]: 'on' }, date: july, on: false, stored: null, reason: 'season=auto forgets the override' },
    { query: '?season=maybe', before: { [seasonKey]: 'on' }, date: july, on: true, stored: 'on', reason: 'any other value changes nothing' },
    { query: '?lang=de&season=on', before: {}, date: july, on: true, stored: 'on', reason: 'other parameters beside it do not matter' },
  ])('$reason', ({ query, before, date, on, stored }) => {
    const storage = memoryStorage(before);
    expect(decideSeason(page(date, { query, storage }))).toBe(on);
    expect(storage.getItem(seasonKey)).toBe(stored);
    // Remembered: the next load without the query decides the same.
    expect(decideSeason(page(date, { storage }))).toBe(on);
  });
});

describe('readReducedMotion', () => {
  it.each([
    { matches: (q: string) => q === reducedMotionQuery, expected: true, reason: 'the system asks for reduced motion' },
    { matches: () => false, expected: false, reason: 'it does not' },
    {
      matches: () => {
        throw new Error('no media queries');
      },
      expected: false,
      reason: 'media queries that fail count as no request',
    },
  ])('$reason', ({ matches, expected }) => {
    expect(readReducedMotion({ ...page(july), matches })).toBe(expected);
  });
});

describe('the decisions made when the script loads', () => {
  afterEach(() => {
    document.documentElement.classList.remove('xmas');
    localStorage.clear();
    history.replaceState(null, '', '/');
  });

  it.each([
    { query: '?season=on', on: true, reason: 'forced on' },
    { query: '?season=off', on: false, reason: 'forced off' },
  ])('read this page ($reason) and set the root class to match', async ({ query, on }) => {
    history.replaceState(null, '', `/${query}`);
    vi.resetModules();
    const { applySeasonClass, festiveSeason } = await import('./season');
    expect(festiveSeason).toBe(on);
    document.documentElement.classList.toggle('xmas', !on);
    applySeasonClass();
    expect(document.documentElement.classList.contains('xmas')).toBe(on);
  });
});

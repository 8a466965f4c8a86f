import { afterEach, describe, expect, it, vi } from 'vitest';
import { readPreference, writePreference } from './preference';

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe('stored language preference', () => {
  it.each([
    { stored: 'de', read: 'de', why: 'a table code is kept' },
    { stored: 'pt-BR', read: 'pt-BR', why: 'a code with a region is kept as written' },
    { stored: 'system', read: 'system', why: 'the system choice is kept' },
    { stored: 'EN', read: 'system', why: 'a code in another letter case is not a code' },
    { stored: 'pt-br', read: 'system', why: 'the region must be written as in the table' },
    { stored: '', read: 'system', why: 'an empty value' },
    { stored: 'xx', read: 'system', why: 'an unknown code' },
    { stored: 'constructor', read: 'system', why: 'an inherited name is no code' },
    { stored: null, read: 'system', why: 'nothing stored' },
  ])('"$stored" reads as $read: $why', ({ stored, read }) => {
    if (stored !== null) localStorage.setItem('qm-lang', stored);
    expect(readPreference()).toBe(read);
  });

  it('reads "system" when storage cannot be read', () => {
    localStorage.setItem('qm-lang', 'de');
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    expect(readPreference()).toBe('system');
  });

  it('skips a write that storage refuses', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(() => writePreference('fr')).not.toThrow();
  });
});

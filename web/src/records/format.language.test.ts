import { afterEach, expect, it, vi } from 'vitest';
import { setLanguage } from '../i18n';
import { formatBytes, formatDate } from './format';

// The real localisation engine with an empty German pack: English texts, German formats.
vi.mock('../i18n', async () => {
  const { createI18n } = await import('../i18n/engine');
  const { createPackLoader } = await import('../i18n/packLoader');
  return createI18n(createPackLoader({ './packs/de.ts': async () => ({ default: {} }) }));
});

afterEach(async () => {
  await setLanguage('en');
});

it('formats sizes and dates in the active language', async () => {
  await setLanguage('de');
  expect(formatBytes(5452595)).toBe('5,2 MB');
  expect(formatBytes(1023)).toBe('1.023 B');
  expect(formatBytes(0)).toBe('0 MB');
  const day = new Date(2026, 10, 2);
  expect(formatDate('2026-11-02')).toBe(
    day.toLocaleDateString('de', { year: 'numeric', month: 'short', day: 'numeric' }),
  );
});

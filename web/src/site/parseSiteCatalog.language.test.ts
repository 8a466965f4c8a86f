import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { setLanguage } from '../i18n';
import { parseSiteCatalog } from './parseSiteCatalog';

// The real localisation engine with one small French pack in place of the packs folder.
vi.mock('../i18n', async () => {
  const { createI18n } = await import('../i18n/engine');
  const { createPackLoader } = await import('../i18n/packLoader');
  const french = {
    'site.comingSoon': 'Bientôt',
    'site.releasingSoon': 'Sortie proche · {start} – {end}',
    'site.coming': 'Sortie le {date}',
  };
  return createI18n(createPackLoader({ './packs/fr.ts': async () => ({ default: french }) }));
});

const source = `const GAMES = [
  {
    id: "ember-trail",
    title: "Ember Trail",
    status: "release",
    releaseDate: "2026-12-05",
  },
  {
    id: "moss-hollow",
    title: "Moss Hollow",
  },
];`;

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 10, 2, 12, 0));
});
afterEach(async () => {
  vi.useRealTimers();
  await setLanguage('en');
});

it('gives the same games with their texts in the new display language', async () => {
  const day = new Date(2026, 11, 5);
  const inEnglish = parseSiteCatalog(source, 'https://site.example');
  expect(inEnglish.map((game) => game.upcoming)).toEqual([
    `Coming ${day.toLocaleDateString('en', { month: 'short', day: 'numeric', year: 'numeric' })}`,
    'Coming soon',
  ]);

  await setLanguage('fr');
  const inFrench = parseSiteCatalog(source, 'https://site.example');
  expect(inFrench.map((game) => game.upcoming)).toEqual([
    `Sortie le ${day.toLocaleDateString('fr', { month: 'short', day: 'numeric', year: 'numeric' })}`,
    'Bientôt',
  ]);
  const withoutTexts = (games: typeof inEnglish) => games.map(({ upcoming: _text, ...game }) => game);
  expect(withoutTexts(inFrench)).toEqual(withoutTexts(inEnglish));
});

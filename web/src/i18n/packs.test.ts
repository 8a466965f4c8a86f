// The consistency suite of the language packs: run it with `npx vitest run src/i18n`
// from web/. Every file under packs/ is checked; with none there, only the samples run.
import { isValidElement, createElement } from 'react';
import { describe, expect, it } from 'vitest';
import {
  english,
  packChecks,
  pluralCategories,
  pluralMessages,
  scripts,
  type Exceptions,
  type PackUnderTest,
} from '../test/packChecks';
import { catalogueFrom } from './catalogue';
import { createI18n } from './engine';
import { isLanguageCode } from './languages';
import { createPackLoader } from './packLoader';

// Texts of a Latin-script pack that may equal the English text: [code, key, reason].
const sameAsEnglish: [string, string, string][] = [
  ['de', 'common.version', '"Version" is the German word'],
  ['de', 'common.versionLabel', '"Version" is the German word'],
  ['de', 'common.genre', '"Genre" is the German word'],
  ['de', 'nav.downloads', '"Downloads" is the usual German term'],
  ['de', 'dl.title', '"Downloads" is the usual German term'],
  ['de', 'status.online', '"Online" is the usual German term'],
  ['de', 'status.offline', '"Offline" is the usual German term'],
  ['de', 'settings.launcher', 'the product name, kept as a name'],
  ['de', 'store.versionSize', '"Version" is the German word; same punctuation'],
  ['de', 'profile.recentLine', '"Version" is the German word; same punctuation'],
  ['de', 'inst.kickerUpdate', '"Update" is the German term for an update'],
  ['de', 'auth.test', '"Test" is the German word'],
  ['de', 'auth.code', '"Code" is the German word'],
  ['es', 'settings.launcher', 'the product name, kept as a name'],
  ['es', 'fest.minutes', '"min" is the Spanish abbreviation'],
  ['fr', 'common.version', '"Version" is the French word'],
  ['fr', 'common.versionLabel', '"Version" is the French word'],
  ['fr', 'common.genre', '"Genre" is the French word'],
  ['fr', 'settings.launcher', 'the product name, kept as a name'],
  ['fr', 'settings.launcherVersion', '"version" is the French word'],
  ['fr', 'store.versionSize', '"Version" is the French word; same punctuation'],
  ['fr', 'profile.recentLine', '"Version" is the French word; same punctuation'],
  ['fr', 'auth.test', '"Test" is the French word'],
  ['fr', 'auth.code', '"Code" is the French word'],
  ['fr', 'fest.minutes', '"min" is the French abbreviation'],
  ['pt-BR', 'nav.downloads', 'Brazilian Portuguese says "Downloads" for this section: the loanword is the usual word'],
  ['pt-BR', 'dl.title', 'the heading of the same page as nav.downloads, the same loanword'],
  ['pt-BR', 'fest.minutes', '"min" is the Portuguese abbreviation of minutos too'],
];

// Texts of a non-Latin-script pack that have letters but none of its script: [code, key, reason].
const withoutScript: [string, string, string][] = [];

function exceptionTable(rows: [string, string, string][]): Exceptions {
  const table = new Map<string, Map<string, string>>();
  for (const [code, key, reason] of rows) {
    if (!table.has(code)) table.set(code, new Map());
    table.get(code)!.set(key, reason);
  }
  return table;
}

const exceptions = { sameAsEnglish: exceptionTable(sameAsEnglish), withoutScript: exceptionTable(withoutScript) };

const packFiles = import.meta.glob<{ default?: unknown }>('./packs/*.ts', { eager: true });
const packs: PackUnderTest[] = Object.entries(packFiles).map(([path, module]) => ({
  code: /([^/]+)\.ts$/.exec(path)![1]!,
  catalogue: catalogueFrom(module.default) ?? new Map(),
}));
const packByCode = new Map(packs.map((pack) => [pack.code, pack]));

describe('pack files', () => {
  it.each(packs)('$code is named for an interface language other than English', ({ code }) => {
    expect(isLanguageCode(code) && code !== 'en').toBe(true);
  });

  it.each([
    { table: 'sameAsEnglish', rows: sameAsEnglish },
    { table: 'withoutScript', rows: withoutScript },
  ])('every exception in $table names a pack language, an English key and a reason', ({ table, rows }) => {
    const wrong = rows.filter(
      ([code, key, reason]) =>
        !pluralCategories.has(code) ||
        !(english.has(key) || pluralMessages.some((base) => key.startsWith(`${base}_`))) ||
        reason.trim() === '' ||
        (table === 'sameAsEnglish') === scripts.has(code),
    );
    expect(wrong).toEqual([]);
  });
});

describe.each(packs)('pack $code', (pack) => {
  it.each(packChecks)('$check (catches $fault)', ({ problems }) => {
    expect(problems(pack, exceptions)).toEqual([]);
  });
});

// Broken samples made from English show that each check finds its fault.
describe('the checks on broken samples', () => {
  // A well-formed pack of a code: English texts marked as translated in its script.
  function samplePack(code: string): Map<string, string> {
    const mark = code === 'ru' ? 'Я ' : code === 'ar' ? 'ع ' : '» ';
    const catalogue = new Map<string, string>();
    for (const [key, text] of english) {
      const base = pluralMessages.find((message) => key === `${message}_one` || key === `${message}_other`);
      if (base === undefined) catalogue.set(key, mark + text);
    }
    for (const base of pluralMessages) {
      for (const category of pluralCategories.get(code)!) {
        catalogue.set(`${base}_${category}`, mark + english.get(`${base}_other`)!);
      }
    }
    return catalogue;
  }

  const noExceptions = { sameAsEnglish: new Map(), withoutScript: new Map() };
  const problemsOf = (code: string, change: (catalogue: Map<string, string>) => void) => {
    const catalogue = samplePack(code);
    change(catalogue);
    return packChecks.map((check) => check.problems({ code, catalogue }, noExceptions));
  };

  it.each(['de', 'fr', 'ru', 'ar'])('a well-formed %s sample passes every check', (code) => {
    expect(problemsOf(code, () => {}).flat()).toEqual([]);
  });

  it.each([
    { why: 'a missing key', code: 'de', check: 0, change: (c: Map<string, string>) => c.delete('common.play'), problem: 'missing common.play' },
    { why: 'a stray category', code: 'ar', check: 0, change: (c: Map<string, string>) => c.set('nav.updates_two', '{count}'), problem: 'stray nav.updates_two' },
    { why: 'a category French asks for without an other text', code: 'fr', check: 1, change: (c: Map<string, string>) => c.delete('store.results_other'), problem: 'store.results has no text for many' },
    { why: 'a renamed placeholder', code: 'de', check: 2, change: (c: Map<string, string>) => c.set('status.queued', '{anzahl} in der Warteschlange'), problem: 'status.queued has {anzahl} for {count}' },
    { why: 'a dropped count', code: 'ru', check: 2, change: (c: Map<string, string>) => c.set('nav.updates_few', 'Я обновления'), problem: 'nav.updates_few has {} for {count}' },
    { why: 'an unclosed brace', code: 'de', check: 3, change: (c: Map<string, string>) => c.set('status.queued', '{count in der Warteschlange {count}'), problem: 'status.queued' },
    { why: 'a transliterated product word', code: 'ru', check: 4, change: (c: Map<string, string>) => c.set('auth.join', 'Я Квиллмарш'), problem: 'auth.join lacks Quillmarsh' },
    { why: 'the product word where English has none', code: 'de', check: 4, change: (c: Map<string, string>) => c.set('nav.store', 'Quillmarsh Laden'), problem: 'nav.store names Quillmarsh' },
    { why: 'an empty text', code: 'de', check: 5, change: (c: Map<string, string>) => c.set('common.play', ''), problem: 'common.play is empty' },
    { why: 'Windows named', code: 'fr', check: 5, change: (c: Map<string, string>) => c.set('settings.languageSystem', 'Comme Windows ({language})'), problem: 'settings.languageSystem names Windows' },
    { why: 'a backslash path', code: 'fr', check: 5, change: (c: Map<string, string>) => c.set('settings.installFolderHint', 'Par exemple C:\\Jeux'), problem: 'settings.installFolderHint holds a Windows path' },
    { why: 'markup', code: 'de', check: 5, change: (c: Map<string, string>) => c.set('common.play', '<b>Spielen</b>'), problem: 'common.play holds markup' },
    { why: 'an entity', code: 'de', check: 5, change: (c: Map<string, string>) => c.set('lib.noMatch', 'Kein Spiel passt zu &bdquo;{query}&ldquo;.'), problem: 'lib.noMatch holds an entity' },
    { why: 'English left in a Russian pack', code: 'ru', check: 6, change: (c: Map<string, string>) => c.set('inst.done', 'Done'), problem: 'inst.done' },
    { why: 'English left in a German pack', code: 'de', check: 7, change: (c: Map<string, string>) => c.set('inst.done', 'Done'), problem: 'inst.done' },
  ])('$why is found', ({ code, check, change, problem }) => {
    const found = problemsOf(code, change);
    expect(found[check]).toContain(problem);
  });

  it('lets a listed exception through', () => {
    const catalogue = samplePack('de');
    catalogue.set('common.developer', 'Developer');
    const listed = { sameAsEnglish: exceptionTable([['de', 'common.developer', 'a loanword']]), withoutScript: new Map() };
    expect(packChecks[7]!.problems({ code: 'de', catalogue }, listed)).toEqual([]);
  });
});

// Lookups through the real machinery and the real loader, for the packs present.
describe('lookups through the real machinery', () => {
  const realI18n = () => createI18n(createPackLoader(import.meta.glob('./packs/*.ts')));
  const fill = (code: string, key: string, count: number) =>
    packByCode.get(code)!.catalogue.get(key)!.replace('{count}', new Intl.NumberFormat(code === 'ar' ? 'ar-u-nu-latn' : code).format(count));

  describe.runIf(packByCode.has('ru'))('ru', () => {
    it.each([
      { count: 1, category: 'one' },
      { count: 3, category: 'few' },
      { count: 5, category: 'many' },
      { count: 11, category: 'many' },
      { count: 21, category: 'one' },
      { count: 112, category: 'many' },
      { count: 1234, category: 'few' },
    ])('nav.updates with $count uses $category, with Russian grouping', async ({ count, category }) => {
      const i18n = realI18n();
      await i18n.setLanguage('ru');
      expect(i18n.translate('nav.updates', { count })).toBe(fill('ru', `nav.updates_${category}`, count));
    });
  });

  it.runIf(packByCode.has('fr'))('fr with 1,000,000 uses the French other text', async () => {
    const i18n = realI18n();
    await i18n.setLanguage('fr');
    expect(i18n.translate('nav.updates', { count: 1_000_000 })).toBe(fill('fr', 'nav.updates_other', 1_000_000));
  });

  it.runIf(packByCode.has('ar'))('ar shows 1234 in Latin digits', async () => {
    const i18n = realI18n();
    await i18n.setLanguage('ar');
    const text = i18n.translate('nav.updates', { count: 1234 });
    expect(text).toMatch(/1.?234/);
    expect(text).not.toMatch(/[\u0660-\u0669\u06F0-\u06F9]/);
  });

  it.each(packs)('auth.agree in $code yields both link elements exactly once', async ({ code }) => {
    const i18n = realI18n();
    await i18n.setLanguage(code);
    expect(i18n.activeLanguage()).toBe(code);
    const terms = createElement('button', null, 'terms');
    const privacy = createElement('button', null, 'privacy');
    const placed = i18n
      .translateRich('auth.agree', { terms, privacy })
      .filter(isValidElement)
      .map((piece) => (piece.props as { children?: unknown }).children);
    expect(placed).toEqual(expect.arrayContaining([terms, privacy]));
    expect(placed).toHaveLength(2);
  });
});

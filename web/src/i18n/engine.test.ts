import { isValidElement, createElement } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { fixturePacks } from '../test/fixturePacks';
import type { Catalogue } from './catalogue';
import { createI18n } from './engine';
import { formatLocale } from './languages';
import { nextLanguage } from '../test/nextLanguage';
import { createPackLoader, type PackLoader, type PackModules } from './packLoader';

const fixtureI18n = (modules: PackModules = fixturePacks) => createI18n(createPackLoader(modules));

async function inLanguage(code: string, modules?: PackModules) {
  const i18n = fixtureI18n(modules);
  await i18n.setLanguage(code);
  expect(i18n.activeLanguage()).toBe(code);
  return i18n;
}

const number = (locale: string, value: number) => new Intl.NumberFormat(locale).format(value);
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

function preferLanguages(list: string[]) {
  vi.spyOn(navigator, 'languages', 'get').mockReturnValue(list);
}

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe('plural lookup', () => {
  const withoutFew: PackModules = { './packs/ru.ts': () => import('../test/fixturePacks/ru-without-few') };

  it.each([
    { code: 'ru', count: 1, text: 'one: 1', why: 'Russian one' },
    { code: 'ru', count: 3, text: 'few: 3', why: 'Russian few' },
    { code: 'ru', count: 5, text: 'many: 5', why: 'Russian many' },
    { code: 'ru', count: 11, text: 'many: 11', why: 'the teens are many although 11 ends in 1' },
    { code: 'ru', count: 21, text: 'one: 21', why: '21 takes the one form' },
    { code: 'ru', count: 1234, text: `few: ${number('ru', 1234)}`, why: 'the count is written with Russian grouping' },
    { code: 'ja', count: 1, text: 'other: 1', why: 'Japanese has only other, and must not borrow English one' },
    { code: 'fr', count: 1_000_000, text: `other: ${number('fr', 1_000_000)}`, why: 'French many is not in the pack, so its other text' },
    { code: 'ar', count: 0, text: 'other: 0', why: 'Arabic zero is in no catalogue' },
    { code: 'ar', count: 2, text: 'other: 2', why: 'Arabic two is in no catalogue' },
  ])('$code with $count: $why', async ({ code, count, text }) => {
    const i18n = await inLanguage(code);
    expect(i18n.translate('nav.updates', { count })).toBe(text);
  });

  it.each([
    { key: 'nav.updates', count: 3, text: 'other: 3', why: 'a missing category falls back to the pack\'s other text before English' },
    { key: 'nav.updates', count: 21, text: 'one: 21', why: 'a category the pack has is used' },
    { key: 'store.results', count: 1, text: '1 result', why: 'a message the pack lacks: English one for exactly 1' },
    { key: 'store.results', count: 21, text: `21 results`, why: 'English decides by count 1, not by the Russian category' },
  ])('a pack without a category: $why', async ({ key, count, text }) => {
    const i18n = await inLanguage('ru', withoutFew);
    expect(i18n.translate(key, { count })).toBe(text);
  });
});

describe('translate in English', () => {
  const i18n = fixtureI18n();

  it.each([
    { key: 'nav.updates', values: { count: 1234 }, text: '1,234 updates available', why: 'a count is grouped and chooses other' },
    { key: 'nav.updates', values: { count: 1 }, text: '1 update available', why: 'a count of 1 chooses one' },
    { key: 'common.version', values: { version: '1.2.0' }, text: 'Version 1.2.0', why: 'a text value is put in as it is' },
    { key: 'err.http', values: undefined, text: 'The server answered with {status}.', why: 'without values the text is unchanged' },
    { key: 'dl.install', values: { version: '1.2.0' }, text: 'Install 1.2.0, {size}', why: 'a placeholder without a value stays as written' },
    { key: 'nav.updates', values: { count: '5' }, text: 'nav.updates', why: 'a count given as text looks up the bare key, which does not exist' },
    { key: 'status.queued', values: { count: '5' }, text: '5 queued', why: 'a count given as text fills in as text' },
    { key: 'status.queued', values: { count: 1234 }, text: '1,234 queued', why: 'every number is formatted, not only plural counts' },
    { key: 'dl.install', values: { version: '{size}', size: '3 MB' }, text: 'Install {size}, 3 MB', why: 'a value holding a placeholder is not filled again' },
    { key: 'nav.updates', values: undefined, text: 'nav.updates', why: 'a plural message needs its count' },
    { key: 'nope.missing', values: undefined, text: 'nope.missing', why: 'a key in no catalogue shows the key' },
    { key: 'constructor', values: undefined, text: 'constructor', why: 'an inherited name is no key' },
    { key: '__proto__', values: undefined, text: '__proto__', why: 'an inherited name is no key' },
    { key: 'toString', values: { count: 2 }, text: 'toString', why: 'an inherited name is no key, not even as a plural' },
  ])('$key: $why', ({ key, values, text }) => {
    expect(i18n.translate(key, values)).toBe(text);
  });

  it('leaves a placeholder named like an inherited property alone', () => {
    const i18n = fixtureI18n({ './packs/de.ts': async () => ({ default: { 'common.open': '{constructor} {title} öffnen' } }) });
    return i18n.setLanguage('de').then(() => {
      expect(i18n.translate('common.open', { title: 'Moor' })).toBe('{constructor} Moor öffnen');
    });
  });
});

describe('lookup in a pack', () => {
  it.each([
    { key: 'common.play', text: '', why: 'an empty text is shown as empty, not replaced by English' },
    { key: 'common.pause', text: 'Pausieren', why: 'the pack text' },
    { key: 'common.resume', text: 'Resume', why: 'a key the pack lacks falls back to English' },
  ])('$key: $why', async ({ key, text }) => {
    const i18n = await inLanguage('de');
    expect(i18n.translate(key)).toBe(text);
  });

  it('ignores what a pack holds that is not text', async () => {
    const i18n = await inLanguage('de', {
      './packs/de.ts': async () => ({ default: { 'common.pause': 42, 'common.play': 'Spielen' } }),
    });
    expect([i18n.translate('common.pause'), i18n.translate('common.play')]).toEqual(['Pause', 'Spielen']);
  });
});

describe('page root and formats', () => {
  const root = document.documentElement;
  const arabicDigits = /[\u0660-\u0669\u06F0-\u06F9]/;

  it('lays out Arabic right to left with Latin digits', async () => {
    const i18n = await inLanguage('ar');
    expect([root.getAttribute('lang'), root.getAttribute('dir')]).toEqual(['ar', 'rtl']);
    const shown = [
      i18n.translate('nav.updates', { count: 1234 }),
      i18n.localeNumber(1234.5),
      i18n.localeNumber(0.25, { style: 'percent' }),
      i18n.localeDate(new Date(2026, 11, 17), { day: 'numeric', month: 'long', year: 'numeric' }),
      i18n.localeTime(new Date(2026, 11, 17, 21, 5), { hour: '2-digit', minute: '2-digit' }),
    ];
    expect(shown.filter((text) => arabicDigits.test(text) || !/[0-9]/.test(text))).toEqual([]);
    expect(shown[0]).toBe(`other: ${number('ar-u-nu-latn', 1234)}`);
    // The web view's own default digits for ar may be Arabic-Indic; the locale asks for Latin.
    expect([formatLocale('ar'), formatLocale('pt-BR')]).toEqual(['ar-u-nu-latn', 'pt-BR']);
  });

  it.each(['en', 'ru', 'fr', 'ja'])('sets %s left to right', async (code) => {
    await inLanguage('ar');
    await inLanguage(code);
    expect([root.getAttribute('lang'), root.getAttribute('dir')]).toEqual([code, 'ltr']);
  });

  it('formats numbers and dates in the active language', async () => {
    const i18n = await inLanguage('fr');
    const day = new Date(2026, 11, 17);
    expect(i18n.localeNumber(1234.5)).toBe(number('fr', 1234.5));
    expect(i18n.localeNumber(0.25, { style: 'percent' })).toBe(new Intl.NumberFormat('fr', { style: 'percent' }).format(0.25));
    expect(i18n.localeDate(day, { month: 'long' })).toBe('décembre');
  });
});

describe('packs and preference', () => {
  function countingModules(load: () => Promise<unknown>) {
    const calls = { count: 0 };
    const modules: PackModules = {
      './packs/fr.ts': () => {
        calls.count += 1;
        return load();
      },
    };
    return { calls, modules };
  }

  it('fetches a pack once, however often it is chosen', async () => {
    const { calls, modules } = countingModules(() => import('../test/fixturePacks/fr'));
    const i18n = fixtureI18n(modules);
    await Promise.all([i18n.setLanguage('fr'), i18n.setLanguage('fr')]);
    await i18n.setLanguage('en');
    await i18n.setLanguage('fr');
    expect(calls.count).toBe(1);
    expect(i18n.translate('common.play')).toBe('Jouer');
  });

  it.each([
    { why: 'the pack fails to load', load: () => Promise.reject(new Error('offline')) },
    { why: 'the pack has no catalogue', load: async () => ({ default: 'not a catalogue' }) },
  ])('shows English but keeps the choice when $why, and tries again next time', async ({ load }) => {
    const { calls, modules } = countingModules(load);
    const i18n = fixtureI18n(modules);
    await i18n.setLanguage('fr');
    expect([i18n.activeLanguage(), i18n.languagePreference(), localStorage.getItem('qm-lang')]).toEqual(['en', 'fr', 'fr']);
    expect(document.documentElement.getAttribute('lang')).toBe('en');
    await i18n.setLanguage('fr');
    expect(calls.count).toBe(2);
  });

  it('applies English for a code that has no pack', async () => {
    const i18n = fixtureI18n();
    await i18n.setLanguage('ko');
    expect([i18n.activeLanguage(), i18n.languagePreference()]).toEqual(['en', 'ko']);
  });

  it.each([
    { stored: 'fr', system: ['de-AT'], code: 'fr', why: 'a stored code wins over the system' },
    { stored: 'EN', system: ['de-AT'], code: 'de', why: 'a stored value in another case means system' },
    { stored: 'system', system: ['xx', 'ru'], code: 'ru', why: 'system follows the web view' },
  ])('starts in $code: $why', async ({ stored, system, code }) => {
    localStorage.setItem('qm-lang', stored);
    preferLanguages(system);
    const i18n = fixtureI18n();
    await i18n.initLanguage();
    expect(i18n.activeLanguage()).toBe(code);
  });

  it('treats an unknown choice as system', async () => {
    preferLanguages(['ja-JP']);
    const i18n = fixtureI18n();
    await i18n.setLanguage('klingon');
    expect([i18n.languagePreference(), i18n.activeLanguage(), localStorage.getItem('qm-lang')]).toEqual(['system', 'ja', 'system']);
  });
});

describe('following the system language', () => {
  it('switches on languagechange while the preference is system', async () => {
    preferLanguages(['fr-CA']);
    const i18n = fixtureI18n();
    await i18n.initLanguage();
    expect(i18n.activeLanguage()).toBe('fr');
    const switched = nextLanguage(i18n.subscribeLanguage, i18n.activeLanguage);
    preferLanguages(['ru-RU']);
    window.dispatchEvent(new Event('languagechange'));
    expect(await switched).toBe('ru');
  });

  it('stays with a fixed language when the system language changes', async () => {
    preferLanguages(['fr-CA']);
    const i18n = fixtureI18n();
    await i18n.initLanguage();
    await i18n.setLanguage('ru'); // the pack is loaded now, so a switch would land at once
    await i18n.setLanguage('fr');
    const listener = vi.fn();
    i18n.subscribeLanguage(listener);
    preferLanguages(['ru-RU']);
    window.dispatchEvent(new Event('languagechange'));
    await nextTask();
    expect(i18n.activeLanguage()).toBe('fr');
    expect(listener).not.toHaveBeenCalled();
  });
});

describe('overlapping choices', () => {
  function heldLoader() {
    const waiting = new Map<string, (catalogue: Catalogue) => void>();
    const loader: PackLoader = (code) => new Promise((resolve) => waiting.set(code, resolve));
    const finish = (code: string) => waiting.get(code)!(new Map([['common.play', `play in ${code}`]]));
    return { loader, finish };
  }

  it.each([
    { choices: ['ru', 'de'], finishOrder: ['de', 'ru'], code: 'de', why: 'the earlier pack arrives last' },
    { choices: ['ru', 'de'], finishOrder: ['ru', 'de'], code: 'de', why: 'the earlier pack arrives first' },
    { choices: ['ru', 'en'], finishOrder: ['ru'], code: 'en', why: 'English, chosen while a pack loads' },
  ])('the latest choice wins: $why', async ({ choices, finishOrder, code }) => {
    const { loader, finish } = heldLoader();
    const i18n = createI18n(loader);
    const listener = vi.fn();
    i18n.subscribeLanguage(listener);
    const applied = choices.map((choice) => i18n.setLanguage(choice));
    for (const loaded of finishOrder) {
      finish(loaded);
      await nextTask();
    }
    await Promise.all(applied);
    expect(i18n.activeLanguage()).toBe(code);
    expect(i18n.languagePreference()).toBe(choices.at(-1));
    expect(document.documentElement.getAttribute('lang')).toBe(code);
    expect(i18n.translate('common.play')).toBe(code === 'en' ? 'Play' : `play in ${code}`);
    expect(listener).toHaveBeenCalledTimes(1);
  });
});

describe('language listeners', () => {
  it('are called after every applied language, the same one too, until removed', async () => {
    const i18n = fixtureI18n();
    const seen: string[] = [];
    const stop = i18n.subscribeLanguage(() => seen.push(i18n.activeLanguage()));
    await i18n.setLanguage('en');
    await i18n.setLanguage('en');
    await i18n.setLanguage('fr');
    stop();
    await i18n.setLanguage('ru');
    expect(seen).toEqual(['en', 'en', 'fr']);
  });
});

describe('translateRich', () => {
  const i18n = fixtureI18n();
  const terms = createElement('button', null, 'Terms');
  const privacy = createElement('button', null, 'Privacy Policy');

  const shown = (pieces: ReturnType<typeof i18n.translateRich>) =>
    pieces.map((piece) => (isValidElement(piece) ? `<${String(piece.key)}>` : piece));

  it.each([
    {
      why: 'both placeholders become their elements, keyed by position',
      key: 'auth.agree', elements: { terms, privacy }, values: undefined,
      pieces: ['I agree to the ', '<1>', ' and ', '<3>', '.'],
    },
    {
      why: 'a placeholder without an element stays as written',
      key: 'auth.agree', elements: { terms }, values: undefined,
      pieces: ['I agree to the ', '<1>', ' and ', '{privacy}', '.'],
    },
    {
      why: 'values are filled first; what is left becomes elements',
      key: 'auth.opened', elements: { approve: createElement('b', null, 'Approve') }, values: { action: 'Sign in' },
      pieces: ['We opened your browser. Sign in there, then check this code matches and choose ', '<1>', '.'],
    },
    {
      why: 'a text starting with a placeholder has no empty piece',
      key: 'fest.title', elements: { from: 'from Quillmarsh Studio' }, values: undefined,
      pieces: ['Merry Christmas ', '<1>'],
    },
    {
      why: 'without elements every placeholder stays as written',
      key: 'auth.agree', elements: {}, values: undefined,
      pieces: ['I agree to the ', '{terms}', ' and ', '{privacy}', '.'],
    },
  ])('$why', ({ key, elements, values, pieces }) => {
    expect(shown(i18n.translateRich(key, elements, values))).toEqual(pieces);
  });

  it('takes no inherited name for an element', async () => {
    const german = fixtureI18n({ './packs/de.ts': async () => ({ default: { 'auth.agree': 'Ich stimme den {terms} zu {toString}' } }) });
    await german.setLanguage('de');
    expect(shown(german.translateRich('auth.agree', { terms }))).toEqual(['Ich stimme den ', '<1>', ' zu ', '{toString}']);
  });

  it('places each element exactly once', () => {
    const pieces = i18n.translateRich('auth.agree', { terms, privacy });
    const elements = pieces.filter(isValidElement) as { props: { children?: unknown } }[];
    expect(elements.map((element) => element.props.children)).toEqual([terms, privacy]);
  });
});

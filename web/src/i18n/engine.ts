import { Fragment, createElement, type ReactNode } from 'react';
import { englishCatalogue, type Catalogue } from './catalogue';
import { formatLocale, textDirection, type LanguageCode } from './languages';
import type { PackLoader } from './packLoader';
import { countOf, fillPlaceholders, splitAtPlaceholders, type MessageValues } from './placeholders';
import { normalizePreference, readPreference, writePreference, type LanguagePreference } from './preference';
import { systemLanguage } from './systemLanguage';

export type LanguageListener = () => void;

/** One page's language state: the active language, its catalogue and formats, and the listeners. */
export function createI18n(loadPack: PackLoader) {
  let active: LanguageCode = 'en';
  let preference: LanguagePreference = 'system';
  let catalogue: Catalogue = englishCatalogue;
  let pluralRules = new Intl.PluralRules('en');
  let numbers = new Intl.NumberFormat('en');
  const listeners = new Set<LanguageListener>();
  let latestChoice = 0;
  let followingSystem = false;

  async function applyLanguage(code: LanguageCode): Promise<void> {
    const choice = ++latestChoice;
    let next: { code: LanguageCode; catalogue: Catalogue } = { code: 'en', catalogue: englishCatalogue };
    if (code !== 'en') {
      const pack = await loadPack(code).catch(() => undefined);
      // A choice made while this pack loaded wins, whichever load ends last.
      if (choice !== latestChoice) return;
      if (pack) next = { code, catalogue: pack };
    }
    active = next.code;
    catalogue = next.catalogue;
    pluralRules = new Intl.PluralRules(next.code);
    numbers = new Intl.NumberFormat(formatLocale(next.code));
    const root = document.documentElement;
    root.setAttribute('lang', next.code);
    root.setAttribute('dir', textDirection(next.code));
    for (const listener of [...listeners]) listener();
  }

  const resolve = (wanted: LanguagePreference) => (wanted === 'system' ? systemLanguage() : wanted);

  async function initLanguage(): Promise<void> {
    preference = readPreference();
    if (!followingSystem) {
      followingSystem = true;
      window.addEventListener('languagechange', () => {
        if (preference === 'system') void applyLanguage(systemLanguage());
      });
    }
    await applyLanguage(resolve(preference));
  }

  function setLanguage(wanted: string): Promise<void> {
    preference = normalizePreference(wanted);
    writePreference(preference);
    return applyLanguage(resolve(preference));
  }

  function messageText(key: string, values: MessageValues | undefined): string {
    const count = countOf(values);
    if (typeof count === 'number' && englishCatalogue.has(`${key}_other`)) {
      const category = pluralRules.select(count);
      return (
        catalogue.get(`${key}_${category}`) ??
        catalogue.get(`${key}_other`) ??
        englishCatalogue.get(count === 1 ? `${key}_one` : `${key}_other`) ??
        key
      );
    }
    return catalogue.get(key) ?? englishCatalogue.get(key) ?? key;
  }

  function translate(key: string, values?: MessageValues): string {
    const text = messageText(key, values);
    return values ? fillPlaceholders(text, values, numbers) : text;
  }

  /** The text with every placeholder left after filling replaced by the element of that name. */
  function translateRich(
    key: string,
    elements: Readonly<Record<string, ReactNode>>,
    values?: MessageValues,
  ): ReactNode[] {
    return splitAtPlaceholders(translate(key, values)).map((piece, position) => {
      if ('text' in piece) return piece.text;
      if (!Object.hasOwn(elements, piece.placeholder)) return piece.written;
      return createElement(Fragment, { key: position }, elements[piece.placeholder]);
    });
  }

  function subscribeLanguage(listener: LanguageListener): () => void {
    listeners.add(listener);
    return () => {
      listeners.delete(listener);
    };
  }

  return {
    initLanguage,
    setLanguage,
    activeLanguage: (): LanguageCode => active,
    languagePreference: (): LanguagePreference => preference,
    translate,
    translateRich,
    subscribeLanguage,
    localeNumber: (value: number, options?: Intl.NumberFormatOptions): string =>
      options ? new Intl.NumberFormat(formatLocale(active), options).format(value) : numbers.format(value),
    localeDate: (date: Date, options?: Intl.DateTimeFormatOptions): string =>
      date.toLocaleDateString(formatLocale(active), options),
    localeTime: (date: Date, options?: Intl.DateTimeFormatOptions): string =>
      date.toLocaleTimeString(formatLocale(active), options),
  };
}

export type I18n = ReturnType<typeof createI18n>;

import { createI18n } from './engine';
import { bindHooks } from './hooks';
import { createPackLoader } from './packLoader';

// The one loader of the packs: each file under packs/ becomes its own chunk, fetched
// the first time its language is applied.
const i18n = createI18n(createPackLoader(import.meta.glob('./packs/*.ts')));

export const {
  initLanguage,
  setLanguage,
  activeLanguage,
  languagePreference,
  translate,
  translateRich,
  subscribeLanguage,
  localeNumber,
  localeDate,
  localeTime,
} = i18n;

export const { useLanguage, useTranslate } = bindHooks(i18n);

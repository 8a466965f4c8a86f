export { formatLocale, languageName, languages } from './languages';
export type { Language, LanguageCode } from './languages';
export type { LanguagePreference } from './preference';
export type { MessageValues } from './placeholders';
export { systemLanguage } from './systemLanguage';
export {
  activeLanguage,
  initLanguage,
  languagePreference,
  localeDate,
  localeNumber,
  localeTime,
  setLanguage,
  subscribeLanguage,
  translate,
  translateRich,
  useLanguage,
  useTranslate,
} from './instance';
export { LanguagePicker } from './LanguagePicker';

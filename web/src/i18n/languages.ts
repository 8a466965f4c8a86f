export type LanguageCode =
  | 'en' | 'si' | 'ta' | 'hi' | 'zh-CN' | 'ja' | 'ko' | 'ar' | 'es' | 'fr' | 'de' | 'pt-BR' | 'ru';

export interface Language {
  readonly code: LanguageCode;
  readonly nativeName: string;
  readonly englishName: string;
}

// The interface languages, in the order the picker offers them.
export const languages: readonly Language[] = [
  { code: 'en', nativeName: 'English', englishName: 'English' },
  { code: 'si', nativeName: 'සිංහල', englishName: 'Sinhala' },
  { code: 'ta', nativeName: 'தமிழ்', englishName: 'Tamil' },
  { code: 'hi', nativeName: 'हिन्दी', englishName: 'Hindi' },
  { code: 'zh-CN', nativeName: '简体中文', englishName: 'Chinese (Simplified)' },
  { code: 'ja', nativeName: '日本語', englishName: 'Japanese' },
  { code: 'ko', nativeName: '한국어', englishName: 'Korean' },
  { code: 'ar', nativeName: 'العربية', englishName: 'Arabic' },
  { code: 'es', nativeName: 'Español', englishName: 'Spanish' },
  { code: 'fr', nativeName: 'Français', englishName: 'French' },
  { code: 'de', nativeName: 'Deutsch', englishName: 'German' },
  { code: 'pt-BR', nativeName: 'Português (Brasil)', englishName: 'Portuguese (Brazil)' },
  { code: 'ru', nativeName: 'Русский', englishName: 'Russian' },
];

const byCode: ReadonlyMap<string, Language> = new Map(languages.map((language) => [language.code, language]));
const rightToLeft: ReadonlySet<string> = new Set(['ar']);

export function isLanguageCode(value: string): value is LanguageCode {
  return byCode.has(value);
}

/** The native name of a table code, else the code itself. */
export function languageName(code: string): string {
  return byCode.get(code)?.nativeName ?? code;
}

export function textDirection(code: string): 'rtl' | 'ltr' {
  return rightToLeft.has(code) ? 'rtl' : 'ltr';
}

/** The locale numbers and dates are written in: Arabic keeps its conventions but shows Latin digits. */
export function formatLocale(code: string): string {
  return code === 'ar' ? 'ar-u-nu-latn' : code;
}

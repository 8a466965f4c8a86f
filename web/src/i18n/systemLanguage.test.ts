import { afterEach, describe, expect, it, vi } from 'vitest';
import { matchLanguage, systemLanguage } from './systemLanguage';

afterEach(() => {
  vi.restoreAllMocks();
});

describe('matchLanguage', () => {
  it.each([
    { preferred: ['pt-PT', 'en'], code: 'pt-BR', why: 'a related code of the first entry wins over an exact later one' },
    { preferred: ['zh-Hant-TW'], code: 'zh-CN', why: 'a script and region subtag still share the primary language' },
    { preferred: ['xx', 'de-AT'], code: 'de', why: 'an unknown entry is skipped' },
    { preferred: ['en-GB'], code: 'en', why: 'a regional English is English' },
    { preferred: ['PT-br'], code: 'pt-BR', why: 'the exact match ignores letter case' },
    { preferred: ['ZH-cn', 'ja'], code: 'zh-CN', why: 'a code with a region matches itself' },
    { preferred: ['xx', 'yy-ZZ'], code: 'en', why: 'nothing usable falls back to English' },
    { preferred: [], code: 'en', why: 'an empty list falls back to English' },
    { preferred: ['', 'ko-KR'], code: 'ko', why: 'an empty entry matches nothing' },
  ])('$preferred → $code: $why', ({ preferred, code }) => {
    expect(matchLanguage(preferred)).toBe(code);
  });
});

describe('systemLanguage', () => {
  it.each([
    { languages: ['ru-RU', 'en'], language: 'fr-FR', code: 'ru', why: 'the list of preferred languages comes first' },
    { languages: [], language: 'fr-FR', code: 'fr', why: 'an empty list leaves the single preferred language' },
    { languages: [], language: '', code: 'en', why: 'no language at all is English' },
  ])('reads the web view: $why', ({ languages, language, code }) => {
    vi.spyOn(navigator, 'languages', 'get').mockReturnValue(languages);
    vi.spyOn(navigator, 'language', 'get').mockReturnValue(language);
    expect(systemLanguage()).toBe(code);
  });
});

import { languages, type LanguageCode } from './languages';

const primarySubtag = (tag: string) => tag.split('-', 1)[0]!;

/**
 * The first interface language that a list of preferred languages asks for: a
 * table code written the same (in any letter case), else the first table code of
 * the same primary language; English when nothing matches.
 */
export function matchLanguage(preferred: readonly string[]): LanguageCode {
  for (const entry of preferred) {
    const wanted = entry.toLowerCase();
    const exact = languages.find((language) => language.code.toLowerCase() === wanted);
    if (exact) return exact.code;
    const related = languages.find(
      (language) => primarySubtag(language.code.toLowerCase()) === primarySubtag(wanted),
    );
    if (related) return related.code;
  }
  return 'en';
}

/** The language that the preference "system" stands for now. */
export function systemLanguage(): LanguageCode {
  const listed = navigator.languages;
  if (listed && listed.length > 0) return matchLanguage(listed);
  return matchLanguage(navigator.language ? [navigator.language] : []);
}

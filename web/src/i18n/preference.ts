import { isLanguageCode, type LanguageCode } from './languages';

export type LanguagePreference = LanguageCode | 'system';

const storageKey = 'qm-lang';

/** A preference as given, or "system" for anything that is not "system" or a table code. */
export function normalizePreference(value: string | null): LanguagePreference {
  return value !== null && (value === 'system' || isLanguageCode(value)) ? value : 'system';
}

export function readPreference(): LanguagePreference {
  try {
    return normalizePreference(localStorage.getItem(storageKey));
  } catch {
    return 'system';
  }
}

// Storage that cannot be written only costs the choice its next start.
export function writePreference(preference: LanguagePreference): void {
  try {
    localStorage.setItem(storageKey, preference);
  } catch {
    // ignored on purpose
  }
}

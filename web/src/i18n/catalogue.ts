import en from './en';

/** A flat catalogue from message key to text. */
export type Catalogue = ReadonlyMap<string, string>;

/**
 * The catalogue of a module's default export: its own text entries only, so a
 * lookup can never answer an inherited name such as "constructor".
 */
export function catalogueFrom(source: unknown): Catalogue | undefined {
  if (typeof source !== 'object' || source === null || Array.isArray(source)) return undefined;
  const entries = Object.entries(source).filter((entry): entry is [string, string] => typeof entry[1] === 'string');
  return new Map(entries);
}

export const englishCatalogue: Catalogue = catalogueFrom(en)!;

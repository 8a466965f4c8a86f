/** Values for a message's placeholders; a number is written in the active language. */
export type MessageValues = Readonly<Record<string, string | number>>;

const placeholder = /\{([A-Za-z0-9_]+)\}/g;

const valueOf = (values: MessageValues, name: string) =>
  Object.hasOwn(values, name) ? values[name] : undefined;

/**
 * Fills every placeholder that has a value, in one pass, so a value that itself
 * holds "{name}" stays as it is. A placeholder without a value stays as written.
 */
export function fillPlaceholders(text: string, values: MessageValues, numbers: Intl.NumberFormat): string {
  return text.replace(placeholder, (written, name: string) => {
    const value = valueOf(values, name);
    if (value === undefined) return written;
    return typeof value === 'number' ? numbers.format(value) : value;
  });
}

export type TextPiece = { text: string } | { placeholder: string; written: string };

/** The text cut at every placeholder; empty text between placeholders is left out. */
export function splitAtPlaceholders(text: string): TextPiece[] {
  const pieces: TextPiece[] = [];
  let from = 0;
  for (const match of text.matchAll(placeholder)) {
    if (match.index > from) pieces.push({ text: text.slice(from, match.index) });
    pieces.push({ placeholder: match[1]!, written: match[0] });
    from = match.index + match[0].length;
  }
  if (from < text.length) pieces.push({ text: text.slice(from) });
  return pieces;
}

export function countOf(values: MessageValues | undefined): unknown {
  return values ? valueOf(values, 'count') : undefined;
}

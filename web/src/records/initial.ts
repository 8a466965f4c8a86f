// The first character of a text, counted in code points: a letter outside the Basic
// Multilingual Plane is two UTF-16 units, and half of it would show as a broken glyph.
export function firstCharacter(text: string): string {
  const code = text.codePointAt(0);
  return code === undefined ? '' : String.fromCodePoint(code);
}

// The letter a round avatar shows when the user has no picture.
export function avatarLetter(name: string): string {
  return firstCharacter(name).toUpperCase();
}

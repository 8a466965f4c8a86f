import { translate } from '../i18n';
import { DEFAULT_ACCENT, isHexColor } from '../records/accent';
import type { Game } from '../records/types';
import { stripBlockComments } from './blockComments';
import { releaseText } from './releaseText';
import { LiteralScanner, decodeLiteral } from './stringLiterals';

// The website's games.js is a script written for the website. It is read by its layout
// alone and never run; whatever does not fit the layout is skipped, nothing throws.

const MARKER = 'const GAMES = [';
const ARRAY_END = '\n];';
const ENTRY_START = '\n  {';
const DESCRIPTION = '\n    description:';
const DESCRIPTION_END = '\n    ]';
const GAME_ID = /^[a-z0-9][a-z0-9-]*$/;
const WHITE_SPACE = /\s/;

function skipWhiteSpace(text: string, from: number): number {
  let at = from;
  while (at < text.length && WHITE_SPACE.test(text.charAt(at))) at += 1;
  return at;
}

// The first field line "    key:" whose value is one readable string literal.
function readField(entry: string, literals: LiteralScanner, key: string): string {
  const marker = `\n    ${key}:`;
  for (let at = entry.indexOf(marker); at >= 0; at = entry.indexOf(marker, at + 1)) {
    const quote = skipWhiteSpace(entry, at + marker.length);
    if (entry.charAt(quote) !== '"') continue;
    const close = literals.closeOf(quote);
    if (close >= 0) return decodeLiteral(entry.slice(quote, close)) ?? '';
  }
  return '';
}

// The paragraphs between "description: [" and the first line "    ]" after it, joined by
// a blank line. Without that line after the first "description: [" no later one has it
// either, so the search ends there.
function readDescription(entry: string): string {
  for (let at = entry.indexOf(DESCRIPTION); at >= 0; at = entry.indexOf(DESCRIPTION, at + 1)) {
    const bracket = skipWhiteSpace(entry, at + DESCRIPTION.length);
    if (entry.charAt(bracket) !== '[') continue;
    const end = entry.indexOf(DESCRIPTION_END, bracket + 1);
    if (end < 0) return '';
    const literals = new LiteralScanner(entry, bracket + 1, end);
    const paragraphs: string[] = [];
    for (let found = literals.next(bracket + 1); found; found = literals.next(found[1])) {
      const paragraph = decodeLiteral(entry.slice(found[0], found[1]));
      if (paragraph) paragraphs.push(paragraph);
    }
    return paragraphs.join('\n\n');
  }
  return '';
}

function trimTrailingSlashes(text: string): string {
  let end = text.length;
  while (end > 0 && text.charAt(end - 1) === '/') end -= 1;
  return text.slice(0, end);
}

function trimLeadingSlashes(text: string): string {
  let start = 0;
  while (start < text.length && text.charAt(start) === '/') start += 1;
  return text.slice(start);
}

function readEntry(entry: string, siteBase: string): Game | null {
  const literals = new LiteralScanner(entry, 0, entry.length);
  const read = (key: string) => readField(entry, literals, key);
  const id = read('id');
  const title = read('title');
  if (!GAME_ID.test(id) || title === '') return null;
  const accent = read('accent');
  const photo = read('photo');
  const release = releaseText(read('status'), read('releaseDate'), read('releaseFrom'));
  return {
    id,
    title,
    tagline: read('tagline'),
    description: readDescription(entry),
    developer: 'Quillmarsh Studio',
    genre: read('genre'),
    accent: isHexColor(accent) ? accent : DEFAULT_ACCENT,
    latestVersion: '',
    sizeBytes: 0,
    releaseNotes: '',
    updatedAt: '',
    coverUrl: photo !== '' && !photo.includes('..') ? `${siteBase}/${trimLeadingSlashes(photo)}.jpg` : '',
    heroUrl: '',
    upcoming: release !== '' ? release : translate('site.comingSoon'),
    unreleased: release !== '',
  };
}

// The games of the website's games.js, in the order of the text. Release texts are made
// in the active language and against the current time.
export function parseSiteCatalog(source: string, siteUrl: string): Game[] {
  const text = stripBlockComments(source);
  const start = text.indexOf(MARKER);
  if (start < 0) return [];
  const end = text.indexOf(ARRAY_END, start);
  const entries = text.slice(start, end < 0 ? text.length : end).split(ENTRY_START).slice(1);
  const siteBase = trimTrailingSlashes(siteUrl);
  const games: Game[] = [];
  for (const entry of entries) {
    const game = readEntry(entry, siteBase);
    if (game) games.push(game);
  }
  return games;
}

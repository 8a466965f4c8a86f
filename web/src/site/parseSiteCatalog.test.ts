import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { parseSiteCatalog } from './parseSiteCatalog';

const SITE = 'https://quillmarsh-games.example';

// One entry as the website writes it; each field a line "    key: value,".
function entry(fields: Record<string, string>, description = ''): string {
  const lines = Object.entries(fields).map(([key, value]) => `    ${key}: ${value},`);
  if (description !== '') lines.push(`    description: [${description}\n    ],`);
  return `  {\n${lines.join('\n')}\n  },`;
}

const games = (...entries: string[]) => `const GAMES = [\n${entries.join('\n')}\n];\n`;
const ids = (source: string) => parseSiteCatalog(source, SITE).map((game) => game.id);
const only = (source: string) => {
  const [game, ...rest] = parseSiteCatalog(source, SITE);
  expect(rest).toEqual([]);
  return game;
};
const basic = (id = 'ember-trail') => ({ id: `"${id}"`, title: '"Ember Trail"' });
const shortDay = (date: Date) => new Intl.DateTimeFormat('en', { month: 'short', day: 'numeric' }).format(date);
const longDay = (date: Date) =>
  new Intl.DateTimeFormat('en', { month: 'short', day: 'numeric', year: 'numeric' }).format(date);

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 10, 2, 12, 0));
});
afterEach(() => {
  vi.useRealTimers();
});

describe('parseSiteCatalog', () => {
  it('reads a complete entry', () => {
    const source = `// games shown on the website
${games(
  entry(
    {
      id: '"ember-trail"',
      title: '"Ember Trail"',
      tagline: '"Walk the ash road"',
      genre: '"Adventure"',
      accent: '"#ff5d73"',
      status: '"release"',
      releaseDate: '"2026-12-05"',
      photo: '"/img/ember"',
      price: '1500',
    },
    '\n      "First paragraph.",\n      "Second \\"quoted\\" paragraph."',
  ),
)}
renderGames(GAMES);`;
    expect(parseSiteCatalog(source, `${SITE}/`)).toEqual([
      {
        id: 'ember-trail',
        title: 'Ember Trail',
        tagline: 'Walk the ash road',
        description: 'First paragraph.\n\nSecond "quoted" paragraph.',
        developer: 'Quillmarsh Studio',
        genre: 'Adventure',
        accent: '#ff5d73',
        latestVersion: '',
        sizeBytes: 0,
        releaseNotes: '',
        updatedAt: '',
        coverUrl: `${SITE}/img/ember.jpg`,
        heroUrl: '',
        upcoming: `Coming ${longDay(new Date(2026, 11, 5))}`,
        unreleased: true,
      },
    ]);
  });

  describe('finds the entries by layout', () => {
    it.each([
      { source: entry(basic()), ids: [], why: 'no "const GAMES = [" gives no games' },
      { source: `/* ${games(entry(basic()))} */`, ids: [], why: 'a marker inside a block comment is not seen' },
      { source: `// ${games(entry(basic()))}`, ids: ['ember-trail'], why: 'a marker inside a line comment is' },
      {
        source: games(entry(basic('a')), '/*', entry(basic('hidden')), '*/', entry(basic('b'))),
        ids: ['a', 'b'],
        why: 'entries inside a block comment are gone',
      },
      {
        source: games(entry(basic('a')), entry(basic('b'))) + entry(basic('after')),
        ids: ['a', 'b'],
        why: 'the array ends at the first line "];"',
      },
      {
        source: `const GAMES = [\n${entry(basic('a'))}\n${entry(basic('b'))}`,
        ids: ['a', 'b'],
        why: 'without "];" the array runs to the end of the text',
      },
      {
        source: games(entry(basic('a')), entry(basic('b')).replace('  {', '   {')),
        ids: ['a'],
        why: 'a "{" indented by three spaces opens no entry of its own',
      },
      {
        source: games(entry(basic('a')), entry(basic('b')).replace('  {', '\t{')),
        ids: ['a'],
        why: 'nor does one indented by a tab',
      },
      { source: games(entry(basic('a')), entry(basic('a'))), ids: ['a', 'a'], why: 'no de-duplication' },
    ])('$why', ({ source, ids: expected }) => {
      expect(ids(source)).toEqual(expected);
    });

    it('lets the last entry run to the end of the text when "];" is missing', () => {
      const source = `const GAMES = [\n${entry(basic())}\n\n    genre: "Read from the tail",`;
      expect(only(source)?.genre).toBe('Read from the tail');
      expect(only(`${games(entry(basic()))}\n    genre: "After the end",`)?.genre).toBe('');
    });
  });

  describe('reads a field only in its exact layout', () => {
    it.each([
      { line: '    tagline: "Walk"', tagline: 'Walk', why: 'four spaces, the key, a colon, a literal' },
      { line: '    tagline:\n      "Walk"', tagline: 'Walk', why: 'white space after the colon may span lines' },
      { line: '    tagline:"Walk"', tagline: 'Walk', why: 'no space needed after the colon' },
      { line: '     tagline: "Walk"', tagline: '', why: 'five spaces' },
      { line: '   tagline: "Walk"', tagline: '', why: 'three spaces' },
      { line: '\ttagline: "Walk"', tagline: '', why: 'a tab' },
      { line: '    "tagline": "Walk"', tagline: '', why: 'a quoted key' },
      { line: '    tagline : "Walk"', tagline: '', why: 'a space before the colon' },
      { line: "    tagline: 'Walk'", tagline: '', why: 'single quotes' },
      { line: '    tagline: `Walk`', tagline: '', why: 'backquotes' },
      { line: '    tagline: "It\\\'s"', tagline: '', why: 'an escape JSON does not know' },
      { line: '    tagline: "Walk\n  on"', tagline: '', why: 'a raw line break in the literal' },
      { line: '    tagline: "Caf\\u00e9"', tagline: 'Café', why: 'JSON escapes are decoded' },
      { line: '    tagline: 42', tagline: '', why: 'a number is no text' },
      {
        line: '    tagline: "First"\n    tagline: "Second"',
        tagline: 'First',
        why: 'the first match counts',
      },
      {
        line: '    tagline: nope\n    tagline: "Second"',
        tagline: 'Second',
        why: 'a line that is no match is passed over',
      },
    ])('$why', ({ line, tagline }) => {
      const source = `const GAMES = [\n  {\n    id: "a",\n    title: "A",\n${line},\n  },\n];`;
      expect(only(source)?.tagline).toBe(tagline);
    });
  });

  describe('accepts an entry only with a valid id and a title', () => {
    it.each([
      { id: '"ember-trail"', title: '"Ember"', kept: true, why: 'a plain id' },
      { id: '"2048"', title: '"2048"', kept: true, why: 'an id may start with a digit' },
      { id: '"a-"', title: '"A"', kept: true, why: 'a trailing hyphen is allowed' },
      { id: '"Ember"', title: '"Ember"', kept: false, why: 'an uppercase letter' },
      { id: '"ember_trail"', title: '"Ember"', kept: false, why: 'an underscore' },
      { id: '"-ember"', title: '"Ember"', kept: false, why: 'a leading hyphen' },
      { id: '""', title: '"Ember"', kept: false, why: 'an empty id' },
      { id: '"ember"', title: '""', kept: false, why: 'an empty title' },
      { id: '"ember"', title: '"Ember\\\'s Trail"', kept: false, why: 'a title JSON cannot decode reads empty' },
      { id: '"ember"', title: "'Ember'", kept: false, why: 'a title in single quotes reads empty' },
    ])('$id / $title: $why', ({ id, title, kept }) => {
      expect(ids(games(entry({ id, title })))).toEqual(kept ? [JSON.parse(id)] : []);
    });
  });

  describe('description', () => {
    it.each([
      { list: '\n      "One.",\n      "Two."', text: 'One.\n\nTwo.', why: 'a blank line between paragraphs' },
      { list: ' "One.", "", "Two."', text: 'One.\n\nTwo.', why: 'an empty paragraph is dropped' },
      { list: ' "One.", "Don\\\'t", "Two."', text: 'One.\n\nTwo.', why: 'one JSON cannot decode is dropped' },
      { list: ' "One", // a note\n      "Two"', text: 'One\n\nTwo', why: 'any layout between literals' },
      { list: '', text: '', why: 'no paragraphs' },
    ])('$why', ({ list, text }) => {
      expect(only(games(entry(basic(), list || ' ')))?.description).toBe(text);
    });

    it('ends at the first line of four spaces and "]"', () => {
      const source = games(
        `  {\n    id: "a",\n    title: "A",\n    description: [\n      "In",\n    ],\n    note: ["Out"],\n  },`,
      );
      expect(only(source)?.description).toBe('In');
    });

    it('is empty when the list never ends', () => {
      const source = `const GAMES = [\n  {\n    id: "a",\n    title: "A",\n    description: [\n      "One",\n  },\n];`;
      expect(only(source)?.description).toBe('');
    });
  });

  describe('cover and accent', () => {
    it.each([
      { photo: '"img/ember"', site: SITE, cover: `${SITE}/img/ember.jpg`, why: 'site base, "/", photo, ".jpg"' },
      { photo: '"///img/ember"', site: `${SITE}//`, cover: `${SITE}/img/ember.jpg`, why: 'slashes trimmed on both sides' },
      { photo: '"../secret"', site: SITE, cover: '', why: 'a photo with ".." has no cover' },
      { photo: '"img/a..b"', site: SITE, cover: '', why: 'any ".." at all' },
      { photo: '""', site: SITE, cover: '', why: 'no photo' },
    ])('photo $photo: $why', ({ photo, site, cover }) => {
      const [game] = parseSiteCatalog(games(entry({ ...basic(), photo })), site);
      expect(game?.coverUrl).toBe(cover);
    });

    it.each([
      { accent: '#abc', used: '#abc', why: 'three hex digits' },
      { accent: '#AABBCCDD', used: '#AABBCCDD', why: 'eight in upper case' },
      { accent: '#a1b2', used: '#a1b2', why: 'four' },
      { accent: '#a1b2c3', used: '#a1b2c3', why: 'six' },
      { accent: 'teal', used: '#1aa3ff', why: 'a colour name' },
      { accent: '#ab', used: '#1aa3ff', why: 'two digits' },
      { accent: '#abcde', used: '#1aa3ff', why: 'five digits are no CSS colour' },
      { accent: '#abcdef0', used: '#1aa3ff', why: 'seven digits are no CSS colour' },
    ])('accent $accent: $why', ({ accent, used }) => {
      expect(only(games(entry({ ...basic(), accent: `"${accent}"` })))?.accent).toBe(used);
    });
  });

  describe('release text', () => {
    const release = (fields: Record<string, string>) => {
      const game = only(games(entry({ ...basic(), ...fields })));
      return { upcoming: game?.upcoming, unreleased: game?.unreleased };
    };
    // A released game still carries the "Coming soon" text, for website-only listings.
    const out = { upcoming: 'Coming soon', unreleased: false };
    const coming = (upcoming: string) => ({ upcoming, unreleased: true });

    it.each([
      { fields: {}, result: coming('Coming soon'), why: 'no status: not out' },
      {
        fields: { status: '"soon"', releaseDate: '"2026-10-30"' },
        result: coming('Coming soon'),
        why: 'a status other than "release" is not out, whatever the dates',
      },
      { fields: { status: '"release"' }, result: out, why: 'released without a date' },
      { fields: { status: '"release"', releaseDate: '"5 Dec 2026"' }, result: out, why: 'a date in another form' },
      { fields: { status: '"release"', releaseDate: '"2026-11-02"' }, result: out, why: 'today is released' },
      { fields: { status: '"release"', releaseDate: '"2026-10-30"' }, result: out, why: 'a past day' },
      { fields: { status: '"release"', releaseDate: '"2026-13-01"' }, result: out, why: 'month 13 names no day: no valid date' },
      { fields: { status: '"release"', releaseDate: '"2026-02-31"' }, result: out, why: '31 February names no day' },
      {
        fields: { status: '"release"', releaseDate: '"2026-11-03"' },
        result: coming(`Coming ${longDay(new Date(2026, 10, 3))}`),
        why: 'tomorrow',
      },
      {
        fields: { status: '"release"', releaseDate: '"2026-11-28"', releaseFrom: '"2026-11-20"' },
        result: coming(`Releasing soon · ${shortDay(new Date(2026, 10, 20))} – 28`),
        why: 'a window within one month ends with the day alone',
      },
      {
        fields: { status: '"release"', releaseDate: '"2026-12-05"', releaseFrom: '"2026-11-28"' },
        result: coming(`Releasing soon · ${shortDay(new Date(2026, 10, 28))} – ${shortDay(new Date(2026, 11, 5))}`),
        why: 'a window across months gives both days in full',
      },
      {
        fields: { status: '"release"', releaseDate: '"2027-11-05"', releaseFrom: '"2026-11-03"' },
        result: coming(`Releasing soon · ${shortDay(new Date(2026, 10, 3))} – ${shortDay(new Date(2027, 10, 5))}`),
        why: 'the same month of another year is another month',
      },
      {
        fields: { status: '"release"', releaseDate: '"2026-12-05"', releaseFrom: '"2026-11-31"' },
        result: coming(`Coming ${longDay(new Date(2026, 11, 5))}`),
        why: 'a releaseFrom that names no day is absent',
      },
    ])('$why', ({ fields, result }) => {
      expect(release(fields)).toEqual(result);
    });
  });

  describe('never runs the text and never fails on it', () => {
    it('leaves unset a global that the text would set if it were run', () => {
      const source = `globalThis.siteScriptRan = true;\n${games(
        entry({ id: '"a"', title: '(globalThis.siteScriptRan = "title")' }),
        entry({ id: '"b"', title: '"B"', tagline: '"" + (globalThis.siteScriptRan = 1)' }),
      )}`;
      expect(ids(source)).toEqual(['b']);
      expect('siteScriptRan' in globalThis).toBe(false);
    });

    it.each([
      { source: '', why: 'an empty text' },
      { source: 'const GAMES = [', why: 'the marker alone' },
      { source: 'const GAMES = [\n  {', why: 'an entry with nothing in it' },
      { source: 'const GAMES = [\n  {\n    description: [\n      "', why: 'an unclosed paragraph' },
      { source: '\u0000\uffff\ud800const GAMES = [\n  {\n    id: "\ud800"', why: 'stray code units' },
    ])('reads $why as no games', ({ source }) => {
      expect(parseSiteCatalog(source, SITE)).toEqual([]);
    });
  });

  describe('reads texts made to be slow in one pass', () => {
    it('reads a catalogue after 100,000 unclosed "/*" (400 KB)', () => {
      const source = `${'/*x\n'.repeat(100_000)}${games(entry(basic()))}`;
      expect(source.length).toBeGreaterThan(400_000);
      expect(ids(source)).toEqual(['ember-trail']);
    });

    it('reads an entry with 100,000 unclosed descriptions', () => {
      const source = games(entry(basic()) + '\n    description: ["x",'.repeat(100_000));
      expect(only(source)?.description).toBe('');
    });

    it('reads a description of 200,000 escaped quotes that never close', () => {
      // A pattern tries a literal from every one of the quotes and scans to the end each time.
      const source = games(entry(basic(), ` "${'\\"'.repeat(200_000)}`));
      expect(only(source)?.description).toBe('');
    });
  });
});

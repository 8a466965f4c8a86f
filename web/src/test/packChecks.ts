// The consistency checks that every language pack must pass; the test suite runs
// them over each pack file, and over broken samples to show that each one bites.
import en from '../i18n/en';

export type Catalogue = ReadonlyMap<string, string>;

/** Listed texts that may break a rule, by pack code and key, each with its reason. */
export type Exceptions = ReadonlyMap<string, ReadonlyMap<string, string>>;

export interface PackUnderTest {
  readonly code: string;
  readonly catalogue: Catalogue;
}

export interface PackCheck {
  readonly check: string;
  readonly fault: string;
  problems(pack: PackUnderTest, exceptions: { sameAsEnglish: Exceptions; withoutScript: Exceptions }): string[];
}

/** The plural categories each pack holds for every plural message. */
export const pluralCategories: ReadonlyMap<string, readonly string[]> = new Map<string, readonly string[]>([
  ...['de', 'es', 'fr', 'hi', 'pt-BR', 'ta'].map((code): [string, string[]] => [code, ['one', 'other']]),
  ...['ar', 'ja', 'ko', 'si', 'zh-CN'].map((code): [string, string[]] => [code, ['other']]),
  ['ru', ['one', 'few', 'many', 'other']],
]);

/** The letters of each non-Latin-script pack; the others are written in Latin letters. */
export const scripts: ReadonlyMap<string, RegExp> = new Map([
  ['ar', /\p{Script=Arabic}/u],
  ['hi', /\p{Script=Devanagari}/u],
  ['ja', /[\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Han}]/u],
  ['ko', /\p{Script=Hangul}/u],
  ['ru', /\p{Script=Cyrillic}/u],
  ['si', /\p{Script=Sinhala}/u],
  ['ta', /\p{Script=Tamil}/u],
  ['zh-CN', /\p{Script=Han}/u],
]);

export const english: Catalogue = new Map(Object.entries(en));
const product = 'Quillmarsh';
const placeholder = /\{([A-Za-z0-9_]+)\}/g;

/** The plural messages: keys whose English catalogue holds `_other`. */
export const pluralMessages: readonly string[] = [...english.keys()]
  .filter((key) => key.endsWith('_other'))
  .map((key) => key.slice(0, -'_other'.length));
const pluralMessageSet = new Set(pluralMessages);

const pluralBase = (key: string) => {
  const match = /^(.*)_(zero|one|two|few|many|other)$/.exec(key);
  return match && pluralMessageSet.has(match[1]!) ? match[1]! : undefined;
};

const nonPluralKeys = [...english.keys()].filter((key) => pluralBase(key) === undefined);

/** The English text whose placeholders a pack text must have: a plural's `_other`. */
function englishModel(key: string): string | undefined {
  const base = pluralBase(key);
  return base === undefined ? english.get(key) : english.get(`${base}_other`);
}

const placeholderNames = (text: string) => [...text.matchAll(placeholder)].map((match) => match[1]!).sort();
const withoutPlaceholders = (text: string) => text.replace(placeholder, '');

/** The integers whose plural category every pack must be able to show. */
const sampleCounts = [...Array.from({ length: 201 }, (_, n) => n), 1001, 1_000_000];

const listed = (exceptions: Exceptions, code: string, key: string) => exceptions.get(code)?.has(key) ?? false;

export const packChecks: readonly PackCheck[] = [
  {
    check: "keys = English non-plural keys + each plural message under exactly the pack's categories",
    fault: 'a missing key, a stray `_two` or `_zero`',
    problems({ code, catalogue }) {
      const categories = pluralCategories.get(code);
      if (!categories) return [`no plural categories are set for ${code}`];
      const expected = new Set([
        ...nonPluralKeys,
        ...pluralMessages.flatMap((base) => categories.map((category) => `${base}_${category}`)),
      ]);
      return [
        ...[...expected].filter((key) => !catalogue.has(key)).map((key) => `missing ${key}`),
        ...[...catalogue.keys()].filter((key) => !expected.has(key)).map((key) => `stray ${key}`),
      ];
    },
  },
  {
    check: 'every category Intl.PluralRules(code) returns for 0 to 200, 1,001 and 1,000,000 finds a pack text before English',
    fault: 'fr, es, pt `many`; ar `zero`/`two`',
    problems({ code, catalogue }) {
      const rules = new Intl.PluralRules(code);
      const categories = new Set(sampleCounts.map((count) => rules.select(count)));
      return pluralMessages.flatMap((base) =>
        [...categories]
          .filter((category) => !catalogue.has(`${base}_${category}`) && !catalogue.has(`${base}_other`))
          .map((category) => `${base} has no text for ${category}`),
      );
    },
  },
  {
    check: "placeholder name set of every text = its English text's (plural keys: English `_other`)",
    fault: '`{anzahl}`, a dropped `{count}`',
    problems({ catalogue }) {
      return [...catalogue].flatMap(([key, text]) => {
        const model = englishModel(key);
        if (model === undefined) return [];
        const want = placeholderNames(model).join(' ');
        const have = placeholderNames(text).join(' ');
        return want === have ? [] : [`${key} has {${have}} for {${want}}`];
      });
    },
  },
  {
    check: 'braces appear only around placeholder names',
    fault: '`{count`',
    problems({ catalogue }) {
      return [...catalogue].filter(([, text]) => /[{}]/.test(withoutPlaceholders(text))).map(([key]) => key);
    },
  },
  {
    check: '`Quillmarsh` in exactly the fifteen keys, in Latin letters',
    fault: 'a transliterated product word',
    problems({ catalogue }) {
      return [...catalogue].flatMap(([key, text]) => {
        const wanted = englishModel(key)?.includes(product) ?? false;
        if (text.includes(product) === wanted) return [];
        return [wanted ? `${key} lacks ${product}` : `${key} names ${product}`];
      });
    },
  },
  {
    check: 'no empty text; no "Windows"; no markup or entity',
    fault: 'an empty text shows as empty',
    problems({ catalogue }) {
      return [...catalogue].flatMap(([key, text]) => {
        const faults = [
          text.trim() === '' && 'is empty',
          /windows/i.test(text) && 'names Windows',
          /\\|\b[A-Za-z]:\//.test(text) && 'holds a Windows path',
          /<\/?[A-Za-z!][^>]*>/.test(text) && 'holds markup',
          /&(#[0-9]+|#x[0-9A-Fa-f]+|[A-Za-z]+);/.test(text) && 'holds an entity',
        ].filter((fault): fault is string => typeof fault === 'string');
        return faults.map((fault) => `${key} ${fault}`);
      });
    },
  },
  {
    check: 'a non-Latin-script pack: every text with letters outside placeholders and the product word holds a letter of its script, or is a listed exception with its reason',
    fault: 'English left untranslated',
    problems({ code, catalogue }, { withoutScript }) {
      const script = scripts.get(code);
      if (!script) return [];
      return [...catalogue]
        .filter(([key, text]) => {
          const rest = withoutPlaceholders(text).replaceAll(product, '');
          return /\p{L}/u.test(rest) && !script.test(rest) && !listed(withoutScript, code, key);
        })
        .map(([key]) => key);
    },
  },
  {
    check: 'a Latin-script pack: a text equal to its English text only as a listed exception with its reason',
    fault: 'English left untranslated',
    problems({ code, catalogue }, { sameAsEnglish }) {
      if (scripts.has(code)) return [];
      return [...catalogue]
        .filter(([key, text]) => english.get(key) === text && !listed(sameAsEnglish, code, key))
        .map(([key]) => key);
    },
  },
];

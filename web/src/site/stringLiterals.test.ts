import { describe, expect, it } from 'vitest';
import { LiteralScanner, decodeLiteral } from './stringLiterals';

const literals = (text: string) => {
  const scanner = new LiteralScanner(text, 0, text.length);
  const found: string[] = [];
  for (let at = scanner.next(0); at; at = scanner.next(at[1])) found.push(text.slice(at[0], at[1]));
  return found;
};

describe('LiteralScanner', () => {
  it.each([
    { text: '"a" x "b"', found: ['"a"', '"b"'], why: 'two literals' },
    { text: '"a\\"b"', found: ['"a\\"b"'], why: 'an escaped quote does not close' },
    { text: '"a\\\\" "b"', found: ['"a\\\\"', '"b"'], why: 'an escaped backslash does' },
    { text: '"a\nb"', found: ['"a\nb"'], why: 'a raw line break is left for the decoder to refuse' },
    { text: '"a\\\nb" "c"', found: ['" "'], why: 'a backslash before a line break ends the try at that quote' },
    { text: '"abc', found: [], why: 'unclosed' },
    { text: '"\\"\\"\\"', found: [], why: 'a run of escaped quotes that never closes' },
  ])('$text: $why', ({ text, found }) => {
    expect(literals(text)).toEqual(found);
  });

  it('stops at the end of its stretch', () => {
    const text = '["a", "b"] "c"';
    const scanner = new LiteralScanner(text, 1, text.indexOf(']'));
    expect(scanner.next(1)).toEqual([1, 4]);
    expect(scanner.next(4)).toEqual([6, 9]);
    expect(scanner.next(9)).toBeNull();
  });

  it('reads 200,000 escaped quotes that never close', () => {
    // Each escaped quote is a start that a pattern would scan to the end from.
    expect(literals(`"${'\\"'.repeat(200_000)}`)).toEqual([]);
  });
});

describe('decodeLiteral', () => {
  it.each([
    { literal: '"Caf\\u00e9 \\"Ember\\""', text: 'Café "Ember"', why: 'JSON escapes' },
    { literal: '""', text: '', why: 'empty' },
    { literal: "\"It\\'s\"", text: null, why: 'JSON knows no escaped apostrophe' },
    { literal: '"\\x41"', text: null, why: 'JSON knows no \\x' },
    { literal: '"a\nb"', text: null, why: 'a raw line break' },
    { literal: '"a\tb"', text: null, why: 'a raw tab' },
  ])('$literal: $why', ({ literal, text }) => {
    expect(decodeLiteral(literal)).toBe(text);
  });
});

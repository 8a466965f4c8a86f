import { describe, expect, it } from 'vitest';
import { stripBlockComments } from './blockComments';

describe('stripBlockComments', () => {
  it.each([
    { text: 'a/* x */b', left: 'ab', why: 'one comment' },
    { text: 'a/* x\ny */b/**/c', left: 'abc', why: 'across lines, and an empty one' },
    { text: 'a/* x /* y */b */c', left: 'ab */c', why: 'the shortest stretch: comments do not nest' },
    { text: 'a/*/b*/c', left: 'ac', why: 'the "*" of "/*" does not close it' },
    { text: 'a// x */b', left: 'a// x */b', why: 'line comments stay' },
    { text: 'a/* x */b/* open', left: 'ab/* open', why: 'an unclosed "/*" is no comment' },
  ])('$text gives $left: $why', ({ text, left }) => {
    expect(stripBlockComments(text)).toBe(left);
  });

  it('leaves a text of 100,000 unclosed "/*" (400 KB) as it is', () => {
    const text = '/*x\n'.repeat(100_000);
    expect(stripBlockComments(text)).toBe(text);
  });
});

import { describe, expect, it } from 'vitest';
import { accentColor, isHexColor } from './accent';

describe('isHexColor', () => {
  it.each([
    { text: '#abc', hex: true, why: '#rgb' },
    { text: '#ABCD', hex: true, why: '#rgba, upper case' },
    { text: '#a1b2c3', hex: true, why: '#rrggbb' },
    { text: '#A1B2C3D4', hex: true, why: '#rrggbbaa' },
    { text: '#ab', hex: false, why: 'two digits' },
    { text: '#abcde', hex: false, why: 'five digits are no CSS colour' },
    { text: '#abcdef0', hex: false, why: 'seven digits are no CSS colour' },
    { text: '#abcdef012', hex: false, why: 'nine digits' },
    { text: '#abg', hex: false, why: 'g is no hex digit' },
    { text: 'abc', hex: false, why: 'no #' },
    { text: '#abc\n', hex: false, why: 'a trailing line break' },
  ])('$text: $why', ({ text, hex }) => {
    expect(isHexColor(text)).toBe(hex);
  });
});

describe('accentColor', () => {
  it.each([
    { text: '#ff5d73', why: 'hex' },
    { text: 'rgb(255, 93, 115)', why: 'rgb with commas' },
    { text: 'rgba(255 93 115 / 50%)', why: 'space syntax with a slash' },
    { text: 'hsl(120deg 50% 50%)', why: 'hue in degrees' },
    { text: 'HSLA(-10, 5.5%, .5%, 0.3)', why: 'signs, fractions, any letter case' },
    { text: 'rebeccapurple', why: 'a colour keyword' },
    { text: 'transparent', why: 'a keyword' },
  ])('keeps $text: $why', ({ text }) => {
    expect(accentColor(text)).toBe(text);
  });

  it.each([
    { text: '', why: 'empty' },
    { text: '#abcde', why: 'five hex digits' },
    { text: 'red;background:url(//evil.example/x)', why: 'a second declaration' },
    { text: 'url(https://evil.example/x)', why: 'a picture from elsewhere' },
    { text: 'rgb(1,2,3), url(x)', why: 'a second layer after the colour' },
    { text: 'rgb(1,2,3) url(x)', why: 'more after the function' },
    { text: 'var(--ink)', why: 'not one of the colour functions' },
    { text: 'rgb(calc(1) 2 3)', why: 'a nested function' },
    { text: 'rgb(1e3 2 3)', why: 'an exponent is outside the accepted numbers' },
    { text: 'rgb()', why: 'no arguments' },
    { text: 'rgb(1 2 3', why: 'unclosed' },
    { text: 'rgb(1\n2 3)', why: 'a line break is no blank here' },
    { text: 'red blue', why: 'two words' },
    { text: 'expression(alert(1))', why: 'script' },
  ])('replaces $text with the default: $why', ({ text }) => {
    expect(accentColor(text)).toBe('#1aa3ff');
  });
});

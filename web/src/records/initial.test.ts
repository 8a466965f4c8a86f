import { describe, expect, it } from 'vitest';
import { avatarLetter, firstCharacter } from './initial';

describe('first character and avatar letter', () => {
  it.each([
    { why: 'a plain name', name: 'alice', first: 'a', avatar: 'A' },
    { why: 'a letter beyond the Basic Multilingual Plane is whole', name: '𝒜lice', first: '𝒜', avatar: '𝒜' },
    { why: 'an emoji is whole', name: '🦊fox', first: '🦊', avatar: '🦊' },
    { why: 'an accented letter is upper-cased', name: 'élodie', first: 'é', avatar: 'É' },
    { why: 'a script without case keeps its letter', name: 'ユキ', first: 'ユ', avatar: 'ユ' },
    { why: 'an upper-case letter stays', name: 'Bo', first: 'B', avatar: 'B' },
    { why: 'an empty name has none', name: '', first: '', avatar: '' },
    { why: 'a lone high surrogate is passed on as it is', name: '\uD835', first: '\uD835', avatar: '\uD835' },
  ])('$why', ({ name, first, avatar }) => {
    expect(firstCharacter(name)).toBe(first);
    expect(avatarLetter(name)).toBe(avatar);
  });
});

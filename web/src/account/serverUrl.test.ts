import { describe, expect, it } from 'vitest';
import { sameServer, trimServerUrl } from './serverUrl';

describe('base addresses', () => {
  it.each([
    { why: 'an address without slashes stays', base: 'https://api.test', trimmed: 'https://api.test' },
    { why: 'one trailing slash goes', base: 'https://api.test/', trimmed: 'https://api.test' },
    { why: 'every trailing slash goes', base: 'https://api.test///', trimmed: 'https://api.test' },
    { why: 'a path keeps its inner slashes', base: 'https://api.test/v2//', trimmed: 'https://api.test/v2' },
  ])('$why', ({ base, trimmed }) => {
    expect(trimServerUrl(base)).toBe(trimmed);
    expect(sameServer(base, 'https://api.test')).toBe(trimmed === 'https://api.test');
  });
});

import { describe, expect, it } from 'vitest';
import { testGame } from '../test/testRecords';
import { heroBackground } from './heroBackground';

const gradients = (accent: string) =>
  `radial-gradient(80% 120% at 80% 30%, color-mix(in srgb, ${accent} 55%, transparent), transparent 70%), ` +
  `linear-gradient(160deg, color-mix(in srgb, ${accent} 30%, var(--ink)), var(--ink))`;
const server = 'https://api.example.com';

describe('heroBackground', () => {
  it('is the two accent gradients when the game has no hero picture', () => {
    expect(heroBackground(testGame('g', { accent: '#5ee6b0' }), server)).toBe(gradients('#5ee6b0'));
  });

  it.each([
    { heroUrl: '/heroes/g.jpg', address: 'https://api.example.com/heroes/g.jpg', why: 'a path on the server' },
    { heroUrl: '/a").b(', address: 'https://api.example.com/a\\").b(', why: 'a quote cannot end the string' },
    { heroUrl: '/a\\b.jpg', address: 'https://api.example.com/a\\\\b.jpg', why: 'a backslash cannot escape' },
    { heroUrl: '/a\nb.jpg', address: 'https://api.example.com/a\\a b.jpg', why: 'a line break is written as an escape' },
  ])('puts $heroUrl first: $why', ({ heroUrl, address }) => {
    expect(heroBackground(testGame('g', { heroUrl }), server)).toBe(
      `url("${address}") center / cover no-repeat, ${gradients('#ff5d73')}`,
    );
  });

  it.each([
    { heroUrl: '@evil.example/x.jpg', serverUrl: server, why: 'user information moves the host' },
    { heroUrl: '.evil.example/x.jpg', serverUrl: server, why: 'a longer host name' },
    { heroUrl: ':8443/x.jpg', serverUrl: server, why: 'another port is another origin' },
    { heroUrl: '/x.jpg', serverUrl: '', why: 'no server address' },
    { heroUrl: '/x.jpg', serverUrl: 'ftp://api.example.com', why: 'neither http nor https' },
    { heroUrl: '/x.jpg', serverUrl: 'javascript:', why: 'no web address' },
  ])('leaves out $heroUrl on "$serverUrl": $why', ({ heroUrl, serverUrl }) => {
    expect(heroBackground(testGame('g', { heroUrl }), serverUrl)).toBe(gradients('#ff5d73'));
  });

  it('puts no accent into the gradients that is not a colour', () => {
    const game = testGame('g', { accent: 'red), url(https://evil.example/x' });
    expect(heroBackground(game, server)).toBe(gradients('#1aa3ff'));
  });
});

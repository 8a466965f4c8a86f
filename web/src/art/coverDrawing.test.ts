import { describe, expect, it } from 'vitest';
import { coverDrawing, coverPictureUrl } from './coverDrawing';
import { coverRandom, fnv1a } from './coverRandom';

const fiveDraws = (id: string) => {
  const draw = coverRandom(id);
  return [draw(), draw(), draw(), draw(), draw()];
};

describe('coverRandom', () => {
  it('hashes "abc" by FNV-1a and draws its known sequence', () => {
    expect(fnv1a('abc')).toBe(440920331);
    expect(fiveDraws('abc')).toEqual([0.8008, 0.4575, 0.743, 0.0458, 0.0627]);
  });

  it('hashes code units, not UTF-8 bytes', () => {
    // "ä" is one code unit (0xe4) but two UTF-8 bytes.
    expect(fnv1a('ä')).toBe(Math.imul(2166136261 ^ 0xe4, 16777619) >>> 0);
  });

  it('gives the same sequence for the same id and another for another id', () => {
    expect(fiveDraws('moss-harbor')).toEqual(fiveDraws('moss-harbor'));
    expect(fiveDraws('moss-harbor')).not.toEqual(fiveDraws('moss-harbour'));
    for (const value of fiveDraws('driftlight')) {
      expect(value).toBeGreaterThanOrEqual(0);
      expect(value).toBeLessThan(1);
    }
  });
});

describe('coverDrawing', () => {
  it('places the "abc" cover from its five draws', () => {
    const d = coverDrawing('abc', 'Abc');
    expect(d.centreX).toBeCloseTo(204.144, 9);
    expect(d.centreY).toBeCloseTo(140.325, 9);
    expect(d.radius).toBeCloseTo(114.58, 9);
    expect(d.angle).toBeCloseTo(-31.794, 9);
    expect(d.stripes).toHaveLength(3);
    expect(d.stripes[0]!.y).toBeCloseTo(140.325 + 114.58 * 0.35, 9);
    expect(d.stripes[2]!.y).toBeCloseTo(140.325 + 114.58 * 0.35 + 52, 9);
    expect(d.stripes.map((s) => s.opacity)).toEqual([0.85, 0.85 - 0.14, 0.85 - 0.28]);
  });

  it.each([
    { title: 'Lighthouses', words: ['Lighthouses'], size: 39, reason: 'an 11-letter word: 430 ÷ 11 rounded down' },
    { title: 'Watchmaker', words: ['Watchmaker'], size: 43, reason: 'a 10-letter word gives 43' },
    { title: 'Paper Comets', words: ['Paper', 'Comets'], size: 64, reason: 'words of up to 6 letters hit the cap of 64' },
    { title: 'Ox', words: ['Ox'], size: 64, reason: 'short words count as 4 letters, still capped' },
    {
      title: 'The  Long\tRoad To Home',
      words: ['The', 'Long', 'Road'],
      size: 64,
      reason: 'five words show their first three; runs of white space split once',
    },
    { title: '  Driftlight ', words: ['Driftlight'], size: 43, reason: 'white space around the title makes no empty word' },
    { title: '', words: [], size: 64, reason: 'no title, no lines' },
  ])('$reason', ({ title, words, size }) => {
    const d = coverDrawing('x', title);
    expect(d.words).toEqual(words);
    expect(d.fontSize).toBe(size);
    if (words.length > 0) expect(d.textY).toBeCloseTo(376 - (words.length - 1) * size * 0.92, 9);
  });

  it('sets three lines so that the last one rests at 376', () => {
    const d = coverDrawing('x', 'One Two Three Four Five');
    expect(d.textY + 2 * d.lineStep).toBeCloseTo(376, 9);
  });
});

describe('coverPictureUrl', () => {
  it.each([
    { url: '/covers/moss.jpg', expected: 'https://api.test/covers/moss.jpg', reason: 'a path lives on the API server' },
    { url: 'https://cdn.test/moss.jpg', expected: 'https://cdn.test/moss.jpg', reason: 'an https address as it is' },
    { url: 'http://cdn.test/moss.jpg', expected: 'http://cdn.test/moss.jpg', reason: 'an http address as it is' },
    { url: 'HTTPS://cdn.test/a.jpg', expected: 'HTTPS://cdn.test/a.jpg', reason: 'schemes are case-insensitive' },
    { url: 'httpsx://cdn.test/a.jpg', expected: null, reason: 'only http and https count as absolute; joined, it names no server' },
    { url: '?size=2', expected: 'https://api.test?size=2', reason: 'the path follows the address immediately' },
    { url: '@evil.example/x.jpg', expected: null, reason: 'a path whose user information moves the host is drawn instead' },
    { url: '.evil.example/x.jpg', expected: null, reason: 'a path that lengthens the host name is drawn instead' },
    { url: 'covers/moss.jpg', expected: null, reason: 'a path without its slash names another host' },
    { url: '', expected: null, reason: 'no picture' },
  ])('$reason', ({ url, expected }) => {
    expect(coverPictureUrl(url, 'https://api.test')).toBe(expected);
  });
});

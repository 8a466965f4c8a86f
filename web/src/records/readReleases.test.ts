import { describe, expect, it } from 'vitest';
import { readReleases } from './readReleases';
import { readDownloadBytes } from './readUpdateSize';

describe('readReleases', () => {
  it('keeps the order, drops entries that are no objects and empties wrong fields', () => {
    const answer = [
      { version: '1.0.3', notes: 'Fixes', sizeBytes: 375809638, publishedAt: '2026-11-02' },
      null,
      'x',
      { version: { major: 1 }, notes: null, sizeBytes: '12', publishedAt: 20261102 },
    ];
    expect(readReleases(answer)).toEqual([
      { version: '1.0.3', notes: 'Fixes', sizeBytes: 375809638, publishedAt: '2026-11-02' },
      { version: '', notes: '', sizeBytes: 0, publishedAt: '' },
    ]);
  });

  it('reads an answer that is no list as no releases', () => {
    expect(readReleases({ releases: [] })).toEqual([]);
  });
});

describe('readDownloadBytes', () => {
  it.each([
    { answer: { downloadBytes: 22548578, totalBytes: 375809638 }, bytes: 22548578, why: 'the size' },
    { answer: { downloadBytes: 0 }, bytes: 0, why: 'nothing to download is a known size' },
    { answer: { downloadBytes: '22548578' }, bytes: null, why: 'a size in quotes is unknown' },
    { answer: { downloadBytes: -1 }, bytes: null, why: 'a negative size is unknown' },
    { answer: { totalBytes: 5 }, bytes: null, why: 'a missing size is unknown, not 0' },
    { answer: null, bytes: null, why: 'no answer object' },
  ])('$answer gives $bytes: $why', ({ answer, bytes }) => {
    expect(readDownloadBytes(answer)).toBe(bytes);
  });
});

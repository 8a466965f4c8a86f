import { describe, expect, it } from 'vitest';
import { readReleases } from './readReleases';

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

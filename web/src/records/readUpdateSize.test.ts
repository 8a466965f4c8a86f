import { describe, expect, it } from 'vitest';
import { readDownloadBytes } from './readUpdateSize';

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

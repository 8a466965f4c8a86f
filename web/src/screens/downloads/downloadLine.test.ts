import { describe, expect, it } from 'vitest';
import { testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { downloadLine } from './downloadLine';

const game = testGame('a', { latestVersion: '2.0.0', sizeBytes: 3 * 1024 ** 3 });

describe('downloadLine', () => {
  it.each([
    { why: 'not installed: the new version and its full size', installed: null, size: undefined, line: 'Install 2.0.0, 3.00 GB' },
    { why: 'at the latest version: a repair', installed: '2.0.0', size: 1024, line: 'Repair 2.0.0' },
    { why: 'an older version with its update size known', installed: '1.5.0', size: 5 * 1024 ** 2, line: 'Update 1.5.0 to 2.0.0, 5.0 MB to download' },
    { why: 'an older version, size not known yet', installed: '1.5.0', size: undefined, line: 'Update 1.5.0 to 2.0.0' },
  ])('$why', ({ installed, size, line }) => {
    const library = testLibrary({
      installed: new Map(installed === null ? [] : [['a', testInstalled('a', installed)]]),
      updateSizes: new Map(size === undefined ? [] : [['a', size]]),
    });
    expect(downloadLine(game, library)).toBe(line);
  });
});

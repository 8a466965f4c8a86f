import { describe, expect, it } from 'vitest';
import { readInstalled } from './readInstalled';

const record = (gameId: unknown, version = '1.0.0') => ({
  gameId,
  title: 'Game',
  version,
  executable: 'Game.exe',
  installPath: '/home/you/QVX Games/game',
  sizeBytes: 1024,
  installedAt: 1767225600,
});

describe('readInstalled', () => {
  it('keys the records by game id in the order of the answer', () => {
    // A plain object would list "2048" first, as an array index.
    const installed = readInstalled([record('zeta'), record('2048')]);
    expect([...installed.keys()]).toEqual(['zeta', '2048']);
    expect(installed.get('2048')).toEqual(record('2048'));
  });

  it('answers only for installed ids, never for names a plain object inherits', () => {
    const installed = readInstalled([record('zeta')]);
    expect(installed.get('constructor')).toBeUndefined();
    expect(installed.has('toString')).toBe(false);
    expect(readInstalled([record('constructor')]).get('constructor')?.gameId).toBe('constructor');
  });

  it('lets a later record of the same game replace the earlier one', () => {
    const installed = readInstalled([record('a', '1.0.0'), record('a', '1.0.1')]);
    expect(installed.get('a')?.version).toBe('1.0.1');
    expect(installed.size).toBe(1);
  });

  it.each([
    { entry: null, why: 'null' },
    { entry: 'a', why: 'a text' },
    { entry: record(7), why: 'a numeric game id' },
    { entry: { title: 'Game' }, why: 'no game id' },
  ])('drops an entry that is $why', ({ entry }) => {
    expect([...readInstalled([entry, record('kept')]).keys()]).toEqual(['kept']);
  });

  it('reads fields of the wrong kind as their empty values', () => {
    const installed = readInstalled([
      { gameId: 'a', title: { en: 'A' }, version: 1, sizeBytes: '1024', installedAt: null },
    ]);
    expect(installed.get('a')).toEqual({
      gameId: 'a',
      title: '',
      version: '',
      executable: '',
      installPath: '',
      sizeBytes: 0,
      installedAt: 0,
    });
  });

  it('reads an answer that is no list as nothing installed', () => {
    expect(readInstalled({ a: record('a') }).size).toBe(0);
  });
});

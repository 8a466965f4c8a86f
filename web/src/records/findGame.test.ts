import { describe, expect, it } from 'vitest';
import { testGame, testInstalled, testLibrary } from '../test/testRecords';
import { findGame, installedOnlyGame } from './findGame';

describe('installedOnlyGame', () => {
  it('makes a game of the installed record, with the drawn cover and the installed accent', () => {
    expect(installedOnlyGame(testInstalled('old-game', '0.9.0'))).toEqual({
      id: 'old-game',
      title: 'Installed old-game',
      tagline: '',
      description: '',
      developer: '',
      genre: '',
      accent: '#ffb627',
      latestVersion: '0.9.0',
      sizeBytes: 360710144,
      releaseNotes: '',
      updatedAt: '',
      coverUrl: '',
      heroUrl: '',
    });
  });
});

describe('findGame', () => {
  const server = testGame('listed');
  const library = testLibrary({
    games: [server],
    upcoming: [testGame('website-only')],
    installed: new Map([
      ['listed', testInstalled('listed', '1.0.1')],
      ['old-game', testInstalled('old-game')],
    ]),
  });

  it.each([
    { id: 'listed', found: server, why: 'the server game, even when installed' },
    { id: 'old-game', found: installedOnlyGame(testInstalled('old-game')), why: 'installed but not listed' },
    { id: 'website-only', found: undefined, why: 'website-only games are not found' },
    { id: 'unknown', found: undefined, why: 'unknown' },
    { id: 'constructor', found: undefined, why: 'a plain object would answer this name' },
  ])('$id: $why', ({ id, found }) => {
    expect(findGame(library, id)).toEqual(found);
  });
});

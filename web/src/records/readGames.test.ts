import { describe, expect, it } from 'vitest';
import { readGame, readGames } from './readGames';

const complete = {
  id: 'ember-trail',
  title: 'Ember Trail',
  tagline: 'Walk the ash road',
  description: 'One.\n\nTwo.',
  developer: 'Quillmarsh Studio',
  genre: 'Adventure',
  accent: '#ff5d73',
  latestVersion: '1.2.0',
  sizeBytes: 6871947674,
  releaseNotes: 'Fixes',
  updatedAt: '2026-11-02T10:00:00Z',
  coverUrl: '/covers/ember.jpg',
  heroUrl: '/heroes/ember.jpg',
};

describe('readGame', () => {
  it('keeps a well-formed server game as it was sent', () => {
    expect(readGame(complete)).toEqual(complete);
  });

  it.each([
    { entry: null, why: 'a null entry in the list used to blank the window' },
    { entry: 'ember-trail', why: 'a text is no game' },
    { entry: 7, why: 'a number is no game' },
    { entry: [complete], why: 'an array is no game' },
    { entry: { title: 'No id' }, why: 'without an id the game cannot be keyed or opened' },
    { entry: { ...complete, id: 42 }, why: 'a numeric id is no text id' },
    { entry: { ...complete, id: null }, why: 'a null id is no text id' },
  ])('drops $entry: $why', ({ entry }) => {
    expect(readGame(entry)).toBeNull();
  });

  it.each([
    { field: 'title', sent: { text: 'Ember' }, read: '', why: 'a title object used to blank the window' },
    { field: 'title', sent: null, read: '', why: 'null is no text' },
    { field: 'tagline', sent: ['a'], read: '', why: 'a list is no text' },
    { field: 'description', sent: 12, read: '', why: 'a number is no text' },
    { field: 'latestVersion', sent: 103, read: '', why: 'a version must be compared as text' },
    { field: 'updatedAt', sent: 1767225600, read: '', why: 'dates are read from text only' },
    { field: 'heroUrl', sent: { path: '/x' }, read: '', why: 'an object is no address' },
    { field: 'sizeBytes', sent: '6871947674', read: 0, why: 'a size in quotes is no number' },
    { field: 'sizeBytes', sent: JSON.parse('1e400'), read: 0, why: 'JSON overflows to Infinity' },
    { field: 'sizeBytes', sent: null, read: 0, why: 'null is no number' },
  ])('reads $field sent as $sent as $read: $why', ({ field, sent, read }) => {
    expect(readGame({ ...complete, [field]: sent })).toMatchObject({ [field]: read });
  });

  it.each([
    { sent: { priceNow: 0 }, read: { priceNow: 0 }, why: '0 means free' },
    { sent: { priceNow: 1500 }, read: { priceNow: 1500 }, why: 'a price is kept' },
    { sent: { priceNow: '1500' }, read: {}, why: 'a price in quotes must not read as free' },
    { sent: { priceNow: null }, read: {}, why: 'null must not read as free' },
    { sent: { upcoming: 'Coming soon' }, read: { upcoming: 'Coming soon' }, why: 'locks the main button' },
    { sent: { upcoming: { text: 'x' } }, read: {}, why: 'an object is no release text' },
    { sent: { unreleased: true }, read: { unreleased: true }, why: 'a flag is kept' },
    { sent: { unreleased: 'yes' }, read: {}, why: 'a text is no flag' },
  ])('optional fields: $sent reads as $read: $why', ({ sent, read }) => {
    const game = readGame({ ...complete, ...sent });
    for (const key of ['priceNow', 'upcoming', 'unreleased']) {
      expect(game).not.toBeNull();
      expect(Object.hasOwn(game!, key)).toBe(Object.hasOwn(read, key));
    }
    expect(game).toMatchObject(read);
  });

  it('reads only the game\'s own keys, not those of a "__proto__" key', () => {
    const game = readGame(JSON.parse('{"id": "x", "__proto__": {"title": "Borrowed"}}'));
    expect(game?.title).toBe('');
  });

  it('replaces an accent that is no colour', () => {
    expect(readGame({ ...complete, accent: 'red;background:url(//evil)' })?.accent).toBe('#1aa3ff');
  });
});

describe('readGames', () => {
  it('keeps the server order and drops what cannot be a game', () => {
    const games = readGames([{ id: 'b' }, null, { id: '2048' }, { title: 'x' }, { id: 'a' }]);
    expect(games.map((game) => game.id)).toEqual(['b', '2048', 'a']);
  });

  it.each([
    { answer: null, why: 'null' },
    { answer: { games: [] }, why: 'an object wrapping the list' },
    { answer: 'ember-trail', why: 'a text' },
  ])('reads $why as no games', ({ answer }) => {
    expect(readGames(answer)).toEqual([]);
  });
});

import { accentColor } from './accent';
import { field, isObject, listOf, numberField, textField } from './fields';
import type { Game } from './types';

// One element of the `fetch_games` answer, or null when it cannot be a game at all.
export function readGame(value: unknown): Game | null {
  if (!isObject(value)) return null;
  const id = field(value, 'id');
  if (typeof id !== 'string') return null;
  const game: Game = {
    id,
    title: textField(value, 'title'),
    tagline: textField(value, 'tagline'),
    description: textField(value, 'description'),
    developer: textField(value, 'developer'),
    genre: textField(value, 'genre'),
    accent: accentColor(textField(value, 'accent')),
    latestVersion: textField(value, 'latestVersion'),
    sizeBytes: numberField(value, 'sizeBytes'),
    releaseNotes: textField(value, 'releaseNotes'),
    updatedAt: textField(value, 'updatedAt'),
    coverUrl: textField(value, 'coverUrl'),
    heroUrl: textField(value, 'heroUrl'),
  };
  // The optional fields mean something when absent (no price: "Buy" without a note), so a
  // value of the wrong kind leaves them absent rather than turning a price into 0, "free".
  const priceNow = field(value, 'priceNow');
  if (typeof priceNow === 'number' && Number.isFinite(priceNow)) game.priceNow = priceNow;
  const upcoming = field(value, 'upcoming');
  if (typeof upcoming === 'string') game.upcoming = upcoming;
  const unreleased = field(value, 'unreleased');
  if (typeof unreleased === 'boolean') game.unreleased = unreleased;
  return game;
}

// The `fetch_games` answer, in the server's order.
export function readGames(value: unknown): Game[] {
  const games: Game[] = [];
  for (const entry of listOf(value)) {
    const game = readGame(entry);
    if (game) games.push(game);
  }
  return games;
}

import { field, isObject, listOf, numberField, textField } from './fields';
import type { InstalledGame } from './types';

export function readInstalledGame(value: unknown): InstalledGame | null {
  if (!isObject(value)) return null;
  const gameId = field(value, 'gameId');
  if (typeof gameId !== 'string') return null;
  return {
    gameId,
    title: textField(value, 'title'),
    version: textField(value, 'version'),
    executable: textField(value, 'executable'),
    installPath: textField(value, 'installPath'),
    sizeBytes: numberField(value, 'sizeBytes'),
    installedAt: numberField(value, 'installedAt'),
  };
}

// The `get_installed` answer keyed by game id, in the order of the answer.
export function readInstalled(value: unknown): Map<string, InstalledGame> {
  const installed = new Map<string, InstalledGame>();
  for (const entry of listOf(value)) {
    const game = readInstalledGame(entry);
    if (game) installed.set(game.gameId, game);
  }
  return installed;
}

import { translate } from '../../i18n';
import { formatBytes } from '../../records/format';
import type { Game, Library } from '../../records/types';

// What a game's pending download will do: install, repair, or update from the installed version.
export function downloadLine(game: Game, library: Pick<Library, 'installed' | 'updateSizes'>): string {
  const installed = library.installed.get(game.id);
  if (!installed) return translate('dl.install', { version: game.latestVersion, size: formatBytes(game.sizeBytes) });
  if (installed.version === game.latestVersion) return translate('dl.repair', { version: game.latestVersion });
  const versions = { from: installed.version, to: game.latestVersion };
  const size = library.updateSizes.get(game.id);
  return size === undefined
    ? translate('dl.update', versions)
    : translate('dl.updateSize', { ...versions, size: formatBytes(size) });
}

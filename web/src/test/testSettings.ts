// The settings as the native side keeps them, for the settings page's tests.
import type { Settings } from '../records/types';

export const NEED_FULL_PATH = 'Choose a full folder path for installs, such as /home/you/Games';

export const savedSettings: Settings = { serverUrl: 'https://api.test', installDir: '/home/u/Games', autoUpdate: true };

// `save_settings` as the native side answers it: the folder trimmed, and one that is not a
// full path refused with its sentence (a shell rejection is a string).
export async function nativeSave(settings: Settings): Promise<Settings> {
  const folder = settings.installDir.trim();
  if (!folder.startsWith('/')) throw NEED_FULL_PATH;
  return { serverUrl: savedSettings.serverUrl, installDir: folder, autoUpdate: settings.autoUpdate };
}

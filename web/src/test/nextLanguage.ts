import type { LanguageListener } from '../i18n/engine';
import type { LanguageCode } from '../i18n/languages';

/** The next language applied: a wait for the switch itself, however long its pack takes to
 *  load on a busy machine. */
export function nextLanguage(
  subscribe: (listener: LanguageListener) => () => void,
  active: () => LanguageCode,
): Promise<LanguageCode> {
  return new Promise((resolve) => {
    const stop = subscribe(() => {
      stop();
      resolve(active());
    });
  });
}

import { useSyncExternalStore } from 'react';
import type { I18n } from './engine';

/** The component hooks over one language state. */
export function bindHooks(i18n: Pick<I18n, 'activeLanguage' | 'subscribeLanguage' | 'translate'>) {
  /** The active code; the component renders again when it changes. */
  function useLanguage() {
    return useSyncExternalStore(i18n.subscribeLanguage, i18n.activeLanguage);
  }
  /** `translate`, with the component subscribed to language changes. */
  function useTranslate() {
    useLanguage();
    return i18n.translate;
  }
  return { useLanguage, useTranslate };
}

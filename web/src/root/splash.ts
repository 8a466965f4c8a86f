import { translate } from '../i18n';
import type { SplashStep } from '../screens';
import type { CatalogueState } from '../state/catalogueRules';

export interface StartProgress {
  settingsLoaded: boolean;
  sessionAnswered: boolean;
  catalogue: CatalogueState;
  installedLoaded: boolean;
}

export function splashSteps(p: StartProgress): SplashStep[] {
  const storeLoaded = p.catalogue.state !== 'loading';
  return [
    { label: translate('splash.waking'), done: p.settingsLoaded },
    { label: translate('splash.account'), done: p.sessionAnswered },
    { label: translate('splash.store'), done: storeLoaded },
    { label: translate('splash.updates'), done: p.installedLoaded && storeLoaded },
  ];
}

export function splashReadyText(catalogue: CatalogueState, updates: number): string {
  if (catalogue.state === 'offline') return translate('splash.offline');
  return updates > 0 ? translate('splash.updatesReady', { count: updates }) : translate('splash.upToDate');
}

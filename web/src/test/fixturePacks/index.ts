import type { PackModules } from '../../i18n/packLoader';

// Fixture packs under the paths the real loader gives them.
export const fixturePacks: PackModules = {
  './packs/ru.ts': () => import('./ru'),
  './packs/ja.ts': () => import('./ja'),
  './packs/fr.ts': () => import('./fr'),
  './packs/ar.ts': () => import('./ar'),
  './packs/de.ts': () => import('./de'),
};

// The language packs present: their codes come from the pack sources (one file a language,
// named by its code), their catalogues from the build, as the page receives them.
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

import { DIST_DIR, REPO_ROOT } from './paths.js';

export const PACKS_DIR = path.join(REPO_ROOT, 'web', 'src', 'i18n', 'packs');
export const ASSETS_DIR = path.join(DIST_DIR, 'assets');

export function packCodes() {
  return readdirSync(PACKS_DIR)
    .filter((name) => name.endsWith('.ts'))
    .map((name) => name.slice(0, -'.ts'.length))
    .sort();
}

// The build names a pack's script by its code and an eight-character content hash.
export function packFilePattern(code) {
  return new RegExp(`^${code.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}-[A-Za-z0-9_-]{8}\\.js$`);
}

// The built pack's default export. Pack scripts import nothing, so each loads on its own.
export async function builtCatalogue(code) {
  const pattern = packFilePattern(code);
  const files = readdirSync(ASSETS_DIR).filter((name) => pattern.test(name));
  if (files.length !== 1) throw new Error(`expected one built script for the ${code} pack, found ${JSON.stringify(files)}`);
  const source = readFileSync(path.join(ASSETS_DIR, files[0]), 'utf8');
  const module = await import(`data:text/javascript;charset=utf-8,${encodeURIComponent(source)}`);
  return { file: files[0], source, catalogue: module.default };
}

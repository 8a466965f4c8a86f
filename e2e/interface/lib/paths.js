// Where the harness finds what it serves and where it leaves what a failure shows.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const INTERFACE_DIR = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
export const REPO_ROOT = path.resolve(INTERFACE_DIR, '..', '..');
// The built page, exactly what the launcher embeds.
export const DIST_DIR = path.join(REPO_ROOT, 'dist');
// Test-only pages, built by web/vite.test-pages.config.ts; never part of dist/.
export const PAGES_DIR = path.join(INTERFACE_DIR, 'built');
export const SHELL_CONFIG = path.join(REPO_ROOT, 'launcher', 'launcher.conf.json');
export const ARTIFACTS_DIR = path.join(REPO_ROOT, 'e2e', 'artifacts');
export const CHROMIUM = process.env.QM_CHROMIUM ?? '/usr/bin/chromium';

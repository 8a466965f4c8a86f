// Debian's Chromium, started the one way these tests use it. Playwright gives every launch a
// new empty --user-data-dir of its own and removes it on close; its own browser download is
// never used.
import { chromium } from 'playwright-core';
import { CHROMIUM } from './paths.js';

export const CHROMIUM_FLAGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export function launchChromium() {
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS, timeout: 30_000 });
}

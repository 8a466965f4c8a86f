// One test group = one stand-in studio, one static server and one Chromium, shared by the
// group's tests; every test gets a new browser context (its own storage) and page.
//
//   const group = useChromium('bridge');
//   group.test('does a thing', async ({ page, open }) => {
//     await open('/test/bridge.html', { shell: { answers: { get_settings: { value: {…} } } } });
//   });
//
// `open(path, {shell})` adds the fake shell (lib/fake-shell.js) when `shell` is given, and
// always the policy-violation recorder, then loads the page. A test that fails or hangs
// (20 s, or `group.test(name, body, {timeoutMs})`) leaves
// e2e/artifacts/interface-<group>--<test>.png and .console.txt.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, it } from 'node:test';

import { launchChromium } from './chromium.js';
import { cspRecorder, fakeShell } from './fake-shell.js';
import { ARTIFACTS_DIR, DIST_DIR, PAGES_DIR } from './paths.js';
import { grantedOperations, pagePolicy, readShellConfig } from './shell-config.js';
import { startStaticServer } from './static-server.js';
import { startStudio } from './studio.js';

const TEST_MS = 20_000;
// The preview's fixed development server; requests to it go to the stand-in instead.
const PREVIEW_SERVER = 'http://localhost:8080';

function slug(text) {
  return text.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '').slice(0, 80);
}

function withDeadline(promise, ms, what) {
  let timer;
  const deadline = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`watchdog: ${what} took longer than ${ms} ms`)), ms);
  });
  return Promise.race([promise, deadline]).finally(() => clearTimeout(timer));
}

export function useChromium(group) {
  const state = {};

  before(async () => {
    const config = readShellConfig();
    state.granted = grantedOperations(config);
    // The page's origin must be known to the studio (for CORS) and the studio's address to
    // the page's policy: the static server listens first and learns its policy after.
    state.server = await startStaticServer({ distDir: DIST_DIR, pagesDir: PAGES_DIR, policy: () => state.policy });
    state.studio = await startStudio({ corsOrigins: [state.server.origin] });
    state.policy = pagePolicy(config, { apiServer: state.studio.httpOrigin });
    state.browser = await launchChromium();
  });

  after(async () => {
    await state.browser?.close();
    await state.server?.stop();
    await state.studio?.stop();
  });

  // `timeoutMs`: the watchdog of a test that needs longer than most.
  function test(name, body, { timeoutMs = TEST_MS } = {}) {
    it(name, async () => {
      const context = await state.browser.newContext();
      await context.route(`${PREVIEW_SERVER}/**`, async (route) => {
        const url = state.studio.httpOrigin + route.request().url().slice(PREVIEW_SERVER.length);
        await route.fulfill({ response: await route.fetch({ url }) });
      });
      const page = await context.newPage();
      const consoleLines = [];
      page.on('console', (message) => consoleLines.push(`${message.type()}: ${message.text()}`));
      page.on('pageerror', (error) => consoleLines.push(`page error: ${error.stack ?? error.message}`));

      const open = async (pagePath, { shell } = {}) => {
        await page.addInitScript(cspRecorder);
        if (shell) await page.addInitScript(fakeShell, { granted: state.granted, ...shell });
        const response = await page.goto(state.server.origin + pagePath, { waitUntil: 'load' });
        if (!response?.ok()) throw new Error(`${pagePath} answered ${response?.status()}`);
        return response;
      };

      try {
        await withDeadline(body({ page, context, open, server: state.server, studio: state.studio }), timeoutMs, name);
      } catch (error) {
        mkdirSync(ARTIFACTS_DIR, { recursive: true });
        const base = path.join(ARTIFACTS_DIR, `interface-${slug(group)}--${slug(name)}`);
        await page.screenshot({ path: `${base}.png`, timeout: 5_000 }).catch(() => {});
        writeFileSync(`${base}.console.txt`, `${error.stack ?? error}\n\n--- console ---\n${consoleLines.join('\n')}\n`);
        throw error;
      } finally {
        await context.close();
      }
    });
  }

  return { test, state };
}

// The call log of the fake shell, oldest first.
export function shellCalls(page) {
  return page.evaluate(() => window.__FAKE_SHELL__.calls);
}

export function cspViolations(page) {
  return page.evaluate(() => window.__QM_CSP_VIOLATIONS__);
}

// One test group = one stand-in studio, one static server and one Chromium, shared by the
// group's tests; every test gets a new browser context (its own storage) and page.
//
//   const group = useChromium('bridge');
//   group.test('does a thing', async ({ page, open }) => {
//     await open('/test/bridge.html', { shell: { answers: { get_settings: { value: {…} } } } });
//   });
//
// `open(path, {shell})` adds the fake shell (lib/fake-shell.js) when `shell` is given, and
// always the policy-violation recorder, then loads the page. Each test runs under its own
// watchdog, TEST_MS or `group.test(name, body, {timeoutMs})` for one that does more. A test
// that fails or runs out of time leaves e2e/artifacts/interface-<group>--<test>.png and
// .console.txt, and its error names both and quotes the page's last console lines.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, it } from 'node:test';

import { withDeadline } from '../../lib/wait.js';
import { failureReport, REPORT_GRACE_MS, underWatchdog } from '../../lib/watchdog.js';
import { launchChromium } from './chromium.js';
import { cspRecorder, fakeShell } from './fake-shell.js';
import { ARTIFACTS_DIR, DIST_DIR, PAGES_DIR } from './paths.js';
import { watchRequests } from './quiet.js';
import { grantedOperations, pagePolicy, readShellConfig } from './shell-config.js';
import { startStaticServer } from './static-server.js';
import { startStudio } from './studio.js';

// Limits catch a test that is stuck, not one that is slow: each is three times the longest
// seen beside two busy processes per core, four browsers at once.
// A test's limit unless it names its own: the slowest of the tests that keep to it took 39 s.
const TEST_MS = 150_000;
// Starting the studio, the static server and Chromium took up to 24 s, stopping them 3 s.
const SETUP_MS = 90_000;
const TEARDOWN_MS = 30_000;
// The preview's fixed development server; requests to it go to the stand-in instead.
const PREVIEW_SERVER = 'http://localhost:8080';

function slug(text) {
  return text.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '').slice(0, 80);
}

export function useChromium(group) {
  const state = {};

  before(async () => {
    await withDeadline((async () => {
      const config = readShellConfig();
      state.granted = grantedOperations(config);
      // The page's origin must be known to the studio (for CORS) and the studio's address to
      // the page's policy: the static server listens first and learns its policy after.
      state.server = await startStaticServer({ distDir: DIST_DIR, pagesDir: PAGES_DIR, policy: () => state.policy });
      state.studio = await startStudio({ corsOrigins: [state.server.origin] });
      state.policy = pagePolicy(config, { apiServer: state.studio.httpOrigin });
      state.browser = await launchChromium();
    })(), SETUP_MS, `setting up group "${group}" (the studio, the static server and Chromium)`);
  }, { timeout: SETUP_MS + REPORT_GRACE_MS });

  after(async () => {
    await withDeadline((async () => {
      await state.browser?.close();
      await state.server?.stop();
      await state.studio?.stop();
    })(), TEARDOWN_MS, `tearing down group "${group}"`);
  }, { timeout: TEARDOWN_MS + REPORT_GRACE_MS });

  // Runs one test body in a new context and page under its watchdog. A failure leaves the
  // page's screenshot and console and comes back as the report that names them.
  async function run(name, body, timeoutMs) {
    const consoleLines = [];
    let context = null;
    let page = null;
    const open = async (pagePath, { shell } = {}) => {
      await page.addInitScript(cspRecorder);
      if (shell) await page.addInitScript(fakeShell, { granted: state.granted, ...shell });
      const response = await page.goto(state.server.origin + pagePath, { waitUntil: 'load' });
      if (!response?.ok()) throw new Error(`${pagePath} answered ${response?.status()}`);
      return response;
    };

    try {
      await underWatchdog(name, timeoutMs, async () => {
        context = await state.browser.newContext();
        // Playwright's own waits end with the test's limit, not before it on a busy machine.
        context.setDefaultTimeout(timeoutMs);
        await context.route(`${PREVIEW_SERVER}/**`, async (route) => {
          const url = state.studio.httpOrigin + route.request().url().slice(PREVIEW_SERVER.length);
          await route.fulfill({ response: await route.fetch({ url }) });
        });
        page = await context.newPage();
        watchRequests(page);
        page.on('console', (message) => consoleLines.push(`${message.type()}: ${message.text()}`));
        page.on('pageerror', (error) => consoleLines.push(`page error: ${error.stack ?? error.message}`));
        await body({ page, context, open, server: state.server, studio: state.studio });
      });
    } catch (error) {
      mkdirSync(ARTIFACTS_DIR, { recursive: true });
      const base = path.join(ARTIFACTS_DIR, `interface-${slug(group)}--${slug(name)}`);
      const files = [];
      if (page) {
        await page.screenshot({ path: `${base}.png`, timeout: 5_000 }).then(() => files.push(`${base}.png`), () => {});
      }
      writeFileSync(`${base}.console.txt`, `${error.stack ?? error}\n\n--- console ---\n${consoleLines.join('\n')}\n`);
      files.push(`${base}.console.txt`);
      throw failureReport(name, error, { files, lines: consoleLines, source: "the page's console" });
    } finally {
      if (context) await withDeadline(context.close(), 10_000, 'closing the context').catch(() => {});
    }
  }

  function test(name, body, { timeoutMs = TEST_MS } = {}) {
    it(name, { timeout: timeoutMs + REPORT_GRACE_MS }, () => run(name, body, timeoutMs));
  }

  return { test, run, state };
}

// The call log of the fake shell, oldest first.
export function shellCalls(page) {
  return page.evaluate(() => window.__FAKE_SHELL__.calls);
}

export function cspViolations(page) {
  return page.evaluate(() => window.__QM_CSP_VIOLATIONS__);
}

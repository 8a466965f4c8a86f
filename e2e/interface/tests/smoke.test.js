// This Playwright drives this Chromium, and the built page loads under the page's policy.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { describe } from 'node:test';

import { CHROMIUM_FLAGS } from '../lib/chromium.js';
import { cspViolations, useChromium } from '../lib/harness.js';
import { CHROMIUM } from '../lib/paths.js';

describe('Chromium', () => {
  const group = useChromium('smoke');

  group.test("is Debian's, started with the project's flags and a fresh profile", async ({ page, context }) => {
    const installed = execFileSync(CHROMIUM, ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    assert.ok(installed.includes(context.browser().version()), `${installed} vs ${context.browser().version()}`);

    await page.goto('chrome://version');
    const commandLine = await page.locator('#command_line').textContent();
    for (const flag of CHROMIUM_FLAGS) assert.ok(commandLine.split(' ').includes(flag), `${flag} in ${commandLine}`);
    const profile = /--user-data-dir=(\S+)/.exec(commandLine)?.[1];
    assert.match(profile ?? '', /^\/tmp\/playwright_chromiumdev_profile-/);
  });

  group.test('shows the built page under the policy made from the shell configuration', async ({ page, open, studio }) => {
    const response = await open('/');
    const policy = response.headers()['content-security-policy'];
    assert.match(policy, /^default-src 'self'; script-src 'self'; /);
    const connect = policy.split('; ').find((d) => d.startsWith('connect-src '));
    assert.equal(connect, `connect-src 'self' ipc: http://ipc.localhost ${studio.httpOrigin} http://localhost:8080`);

    // With no session stored the root comes to the sign-in layout once the splash is done.
    await page.locator('.app.gate-app > .gate').waitFor();
    assert.equal(await page.title(), 'Quillmarsh Launcher');
    assert.equal(await page.locator('.gate .gate-panel form.auth-form').count(), 1);
    assert.equal(await page.locator('.app.gate-app > header.titlebar').count(), 1);
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(21, 17, 41)');
    assert.deepEqual(await cspViolations(page), []);
  });

  group.test('the fake shell answers as the shell documents', async ({ page, open }) => {
    await open('/test/bridge.html', { shell: { answers: { get_settings: { value: { autoUpdate: true } } } } });
    // The fake answers every call at once, in the page's microtasks: a row whose call has not
    // settled once they are done and the next task runs counts as never answering.
    const rows = [
      { why: 'a scripted command', name: 'get_settings', settled: { value: { autoUpdate: true } } },
      { why: 'an unscripted command', name: 'fetch_games', settled: { error: 'Command fetch_games not found' } },
      { why: 'args that are not an object', name: 'get_settings', args: [1, 2], settled: { error: 'Arguments of get_settings must be an object' } },
      { why: 'an operation not granted', name: 'fs:read_file', settled: { error: 'Shell operation fs:read_file is not allowed' } },
      { why: 'an operation granted but not offered', name: 'updater:download', settled: { error: 'Shell operation updater:download is not available' } },
      { why: 'a dialog for more than one folder', name: 'dialog:open', args: { directory: true, multiple: true }, settled: { error: 'dialog:open offers only the choice of one folder' } },
      { why: 'a cancelled folder dialog', name: 'dialog:open', args: { directory: true, multiple: false }, settled: { value: null } },
      { why: 'the version', name: 'app:version', settled: { value: '0.6.0' } },
      { why: 'a restart never answers', name: 'process:restart', settled: 'never' },
    ];
    for (const { why, name, args, settled } of rows) {
      const outcome = await page.evaluate(
        ([name, args]) =>
          Promise.race([
            window.__QUILLMARSH_IPC__.invoke(name, args).then((value) => ({ value }), (error) => ({ error })),
            new Promise((resolve) => {
              const { port1, port2 } = new MessageChannel();
              port1.onmessage = () => resolve('never');
              port2.postMessage(null);
            }),
          ]),
        [name, args],
      );
      assert.deepEqual(outcome, settled, why);
    }
    const unsendable = await page.evaluate(() => window.__QUILLMARSH_IPC__.invoke('open_url', { url: () => {} }).catch((e) => typeof e));
    assert.equal(unsendable, 'string');
    assert.equal(await page.evaluate(() => window.__QUILLMARSH_IPC__.listen('sync-progress').catch((e) => e)), 'listen needs a handler function');
    assert.equal(await page.evaluate(() => Object.isFrozen(window.__QUILLMARSH_IPC__)), true);
  });
});

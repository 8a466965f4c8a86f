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

    assert.equal(await page.getByRole('heading', { level: 1 }).textContent(), 'Quillmarsh Launcher');
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(21, 17, 41)');
    assert.deepEqual(await cspViolations(page), []);
  });
});

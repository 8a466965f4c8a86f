// The sign-in gate of the built page with the fake shell, against the stand-in studio's
// account service: the studio's log shows what the page sent, its control calls decide the
// browser sign-ins.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { assertAccessible } from '../lib/axe.js';
import { cspViolations, shellCalls, useChromium } from '../lib/harness.js';
import { outOfSeason } from '../lib/page-clock.js';
import { assertOnlyPageKeys } from '../lib/page-storage.js';
import { signedInAnswers } from '../lib/signed-in.js';
import { control, PLAYER } from '../lib/studio-calls.js';
import { until } from '../lib/until.js';

const GATE = '.app.gate-app > .gate';
const APPLICATION = '.app:not(.gate-app) main.content';

// The gate, its providers answered, in a launcher whose other calls answer as a signed-in
// player's would.
async function openGate(page, open, studio) {
  await control(studio, '/__control/reset', {});
  await outOfSeason(page);
  await open('/', { shell: { answers: signedInAnswers(studio, { open_url: { value: null } }) } });
  await page.locator(`${GATE} .social-button`, { hasText: 'Continue with Google' }).waitFor();
}

const panel = (page) => page.locator(`${GATE} .gate-panel .auth-form`);
const signedInAs = (page) => page.locator('.app:not(.gate-app) header.titlebar .title-user .title-name').textContent();
const openedUrls = async (page) => (await shellCalls(page)).filter((c) => c.name === 'open_url').map((c) => c.args.url);
const studioPaths = async (studio) => (await control(studio, '/__control/log')).entries.map((e) => `${e.method} ${e.path}`);

// Starts a browser sign-in from `button` and answers the start's code and address.
async function startBrowserSignIn(page, button) {
  const started = page.waitForResponse((r) => r.url().endsWith('/api/auth/device/start'));
  await page.getByRole('button', { name: button }).click();
  const { userCode, verificationUrlComplete } = await (await started).json();
  await until(async () => (await page.locator('.device-code').textContent().catch(() => '')) === userCode, 'the code on show');
  return { userCode, verificationUrlComplete };
}

describe('the sign-in gate', () => {
  const group = useChromium('gate');

  group.test('the player signs in with user name and password, by keyboard, and reaches the application', async ({ page, open, studio }) => {
    await openGate(page, open, studio);
    await page.locator('#sign-login').fill(PLAYER.login);
    await page.locator('#sign-password').fill(PLAYER.password);
    await page.keyboard.press('Enter');
    await page.locator(APPLICATION).waitFor();
    assert.equal(await signedInAs(page), 'Demo Player');
    assert.ok((await studioPaths(studio)).includes('POST /api/auth/login'));
    assert.notEqual(await page.evaluate(() => localStorage.getItem('qvx.session.v2')), null, 'kept across restarts');
    await assertOnlyPageKeys(page);
    assert.deepEqual(await cspViolations(page), []);
  });

  group.test('a wrong password is the server\'s message, against the password field', async ({ page, open, studio }) => {
    await openGate(page, open, studio);
    await page.locator('#sign-login').fill(PLAYER.login);
    await page.locator('#sign-password').fill('not-the-password');
    await page.getByRole('button', { name: 'Sign in', exact: true }).click();
    const error = panel(page).locator('.form-error[role="alert"]');
    await error.waitFor();
    assert.ok((await error.textContent()).length > 0);
    assert.equal(await page.locator('#sign-password').getAttribute('aria-invalid'), 'true');
    assert.equal(await page.locator('#sign-login').getAttribute('aria-invalid'), null);
  });

  group.test('the browser sign-in opens the studio\'s address and an approval signs in the wanderer', async ({ page, open, studio }) => {
    await openGate(page, open, studio);
    await control(studio, '/__control/device/timing', { interval: 1 });
    const { verificationUrlComplete } = await startBrowserSignIn(page, 'Sign in with your browser');
    assert.deepEqual(await openedUrls(page), [verificationUrlComplete]);
    assert.equal(await panel(page).locator('h1').textContent(), 'Your browser');
    await assertAccessible(page, 'the browser panel while it waits');

    await control(studio, '/__control/device/decide', { decision: 'approve' });
    await page.locator(APPLICATION).waitFor();
    assert.equal(await signedInAs(page), 'Browser Wanderer');
    assert.deepEqual(await cspViolations(page), []);
  });

  group.test('a browser sign-in denied there shows why, and "Try again" brings a new code', async ({ page, open, studio }) => {
    await openGate(page, open, studio);
    await control(studio, '/__control/device/timing', { interval: 1 });
    const first = await startBrowserSignIn(page, 'Continue with Google');
    assert.equal(await panel(page).locator('h1').textContent(), 'Google');
    await control(studio, '/__control/device/decide', { decision: 'deny' });
    const error = panel(page).locator('.form-error[role="alert"]');
    await error.waitFor();
    assert.equal(await error.textContent(), 'Sign-in was cancelled in the browser.');
    await assertAccessible(page, 'the browser panel after a denial');

    const second = page.waitForResponse((r) => r.url().endsWith('/api/auth/device/start'));
    await page.getByRole('button', { name: 'Try again' }).click();
    const { userCode } = await (await second).json();
    assert.notEqual(userCode, first.userCode);
    await until(async () => (await page.locator('.device-code').textContent().catch(() => '')) === userCode, 'the new code');
    assert.equal((await openedUrls(page)).length, 2);
  });

  group.test('a create form that fails its checks sends nothing; the terms open on the studio\'s website', async ({ page, open, studio }) => {
    await openGate(page, open, studio);
    await page.getByRole('button', { name: 'Create an account' }).click();
    await page.locator('#create-username').fill('newcomer');
    await page.locator('#create-email').fill('newcomer@quillmarsh.test');
    await page.locator('#create-password').fill('a long password');
    await page.locator('#create-confirm').fill('another password');
    await page.getByRole('button', { name: 'Create account' }).click();
    const error = panel(page).locator('.form-error[role="alert"]');
    await error.waitFor();
    assert.equal(await error.textContent(), "Those passwords don't match.");
    await page.locator('#create-confirm').fill('a long password');
    await page.getByRole('button', { name: 'Create account' }).click();
    await until(async () => (await error.textContent()) === 'Please accept the Terms and Privacy Policy to continue.', 'the terms check');
    await assertAccessible(page, 'the create panel with an error');
    assert.deepEqual((await studioPaths(studio)).filter((line) => !line.startsWith('GET ')), [], 'no account asked for');

    await page.getByRole('button', { name: 'Terms', exact: true }).click();
    await until(async () => (await openedUrls(page)).length === 1, 'the terms page');
    assert.deepEqual(await openedUrls(page), [`${studio.httpOrigin}/terms.html`]);
  });

  group.test('each panel has no serious or critical axe finding', async ({ page, open, studio }) => {
    await openGate(page, open, studio);
    await assertAccessible(page, 'the sign-in panel');
    await page.getByRole('button', { name: 'Create an account' }).click();
    await page.locator('#create-username').waitFor();
    await assertAccessible(page, 'the create panel');
    await page.getByRole('button', { name: 'Sign in', exact: true }).click();
    await page.getByRole('button', { name: 'Forgot password?' }).click();
    await page.locator('#reset-email').fill('player@quillmarsh.test');
    await assertAccessible(page, 'the reset panel');
    await page.getByRole('button', { name: 'Send reset link' }).click();
    await page.locator('.auth-done[role="status"]').waitFor();
    await assertAccessible(page, 'the reset panel once sent');
  });
});

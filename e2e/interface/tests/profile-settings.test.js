// The profile and settings pages of the built page with the fake shell, signed in as the
// studio's player: what their buttons and fields send to the shell, the language switch, and
// the accessibility of both pages.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { assertAccessible } from '../lib/axe.js';
import { cspViolations, shellCalls, useChromium } from '../lib/harness.js';
import { outOfSeason } from '../lib/page-clock.js';
import { assertOnlyPageKeys } from '../lib/page-storage.js';
import { settingsFor, signedInAnswers, storedStudioSession } from '../lib/signed-in.js';
import { control } from '../lib/studio-calls.js';
import { until } from '../lib/until.js';

const callsNamed = async (page, name) => (await shellCalls(page)).filter((c) => c.name === name);

async function assertPagePolicy(page) {
  await assertOnlyPageKeys(page);
  assert.deepEqual(await cspViolations(page), []);
}

// The application past its splash, signed in, with these answers added.
async function startSignedIn(page, open, studio, extra = {}) {
  await control(studio, '/__control/reset', {});
  await storedStudioSession(page, studio);
  await outOfSeason(page);
  await open('/', { shell: { answers: signedInAnswers(studio, extra) } });
  // Every step of the start is done once the first outdated game is sent to sync; the splash
  // then stays 2.8 s and leaves in about one.
  await until(async () => (await callsNamed(page, 'start_sync')).length > 0, 'the first start_sync');
  await page.clock.runFor(4_000);
  await page.locator('.splash').waitFor({ state: 'detached' });
}

async function openSettings(page) {
  await page.locator('.rail .rail-item', { hasText: 'Settings' }).click();
  return page.locator('main.content .settings-page');
}

describe('the profile and settings pages', () => {
  const group = useChromium('profile-settings');

  group.test('"Choose folder" asks the shell for one folder and fills the field; saving sends the working copy', async ({ page, open, studio }) => {
    const settings = settingsFor(studio);
    const stored = { ...settings, installDir: '/home/you/Picked Games', autoUpdate: false };
    await startSignedIn(page, open, studio, {
      'dialog:open': { value: '/home/you/Picked Games ' },
      save_settings: { value: stored },
    });
    const form = (await openSettings(page)).locator('form.settings-form');
    const folder = form.getByLabel('Install folder');
    assert.equal(await folder.inputValue(), settings.installDir);

    await form.getByRole('button', { name: 'Choose folder' }).click();
    await until(async () => (await folder.inputValue()) === '/home/you/Picked Games ', 'the chosen folder in the field');
    assert.deepEqual((await callsNamed(page, 'dialog:open')).map((c) => c.args), [
      { directory: true, multiple: false, title: 'Choose where Quillmarsh installs games' },
    ]);

    await form.getByLabel('Keep games up to date automatically').uncheck();
    await form.getByRole('button', { name: 'Save settings' }).click();
    await form.locator('.saved-note', { hasText: 'Settings saved' }).waitFor();
    assert.deepEqual((await callsNamed(page, 'save_settings')).map((c) => c.args), [
      { settings: { ...settings, installDir: '/home/you/Picked Games ', autoUpdate: false } },
    ]);
    // The field shows what the native side stored.
    assert.equal(await folder.inputValue(), '/home/you/Picked Games');
    assert.equal(await form.getByRole('button', { name: 'Save settings' }).isDisabled(), true);
    await assertPagePolicy(page);
  });

  group.test('a save the native side refuses shows its sentence as an alert, and Save stays enabled', async ({ page, open, studio }) => {
    const sentence = 'Choose a full folder path for installs, such as /home/you/Games';
    await startSignedIn(page, open, studio, { save_settings: { error: sentence } });
    const form = (await openSettings(page)).locator('form.settings-form');
    await form.getByLabel('Install folder').fill('games');
    await form.getByRole('button', { name: 'Save settings' }).click();
    assert.equal(await form.getByRole('alert').textContent(), sentence);
    assert.equal(await form.getByRole('button', { name: 'Save settings' }).isEnabled(), true);
    assert.equal(await form.getByLabel('Install folder').inputValue(), 'games');
    await assertPagePolicy(page);
  });

  group.test('a language chosen in the picker switches the page at once, its pack loaded under the policy', async ({ page, open, studio }) => {
    await startSignedIn(page, open, studio);
    const settingsPage = await openSettings(page);
    await settingsPage.getByLabel('Language').selectOption('fr');
    await until(async () => (await settingsPage.locator('h1').textContent()) === 'Paramètres', 'the French heading');
    assert.equal(await page.locator('.rail .rail-item.current > span').textContent(), 'Paramètres');
    assert.equal(await page.evaluate(() => [document.documentElement.lang, localStorage.getItem('qm-lang')].join(' ')), 'fr fr');
    assert.equal((await callsNamed(page, 'save_settings')).length, 0, 'the language is no part of the settings form');
    await assertPagePolicy(page);
  });

  group.test('the profile opens the website\'s pages through the shell: "Open PC games", "Edit profile" and "Manage on the website"', async ({ page, open, studio }) => {
    await startSignedIn(page, open, studio, { open_url: { value: null } });
    await page.locator('header.titlebar .title-user').click();
    const profile = page.locator('main.content .profile-page');
    assert.equal(await profile.locator('h1').textContent(), 'Demo Player');
    // The player owns both demo games the page lists, each installed one version behind.
    await until(async () => (await profile.locator('.profile-stats .stat-value').allTextContents()).join('|').startsWith('2|2|'), 'the owned figure');
    assert.deepEqual(await profile.locator('.recent-row .button').allTextContents(), ['View', 'View']);

    for (const name of ['Open PC games', 'Edit profile', 'Manage on the website']) {
      await profile.getByRole('button', { name, exact: true }).click();
    }
    await until(async () => (await callsNamed(page, 'open_url')).length === 3, 'three open_url calls');
    assert.deepEqual((await callsNamed(page, 'open_url')).map((c) => c.args.url), [
      `${studio.httpOrigin}/pc-games.html`,
      `${studio.httpOrigin}/account.html`,
      `${studio.httpOrigin}/account.html`,
    ]);
    await assertPagePolicy(page);
  });

  group.test('the profile and the settings page have no serious or critical axe finding', async ({ page, open, studio }) => {
    await startSignedIn(page, open, studio, {
      'updater:check': { value: { version: '0.7.0', body: 'Faster starts.\nFewer stalls.' } },
    });
    // The first check of the launcher's own updates comes 8 s after the start.
    await page.clock.runFor(8_000);
    await page.locator('header.titlebar .title-user').click();
    await page.locator('main.content .profile-page .recent-row').first().waitFor();
    await assertAccessible(page, 'the profile');
    const settingsPage = await openSettings(page);
    await settingsPage.getByRole('button', { name: 'Update to 0.7.0 and restart' }).waitFor();
    assert.equal(await settingsPage.locator('.release-notes').innerText(), 'Faster starts.\nFewer stalls.');
    await assertAccessible(page, 'the settings page');
    await assertPagePolicy(page);
  });
});

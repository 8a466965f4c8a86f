import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import path from 'node:path';
import { describe } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { PLAYER, storePageSession } from '../lib/page_session.js';
import { waitFor } from '../lib/wait.js';


// The settings page of the application, past the splash.
async function openSettings(session) {
  await waitFor(() => session.executeSync("return document.querySelector('.rail') !== null && document.querySelector('.splash') === null"),
    { timeoutMs: 30_000, what: 'the application past its splash' });
  await session.elementClick(await session.findElement('.rail-nav .rail-item:last-child'));
  await waitFor(() => session.executeSync("return document.querySelector('.settings-page input#folder') !== null"),
    { what: 'the settings page' });
}

const folderValue = (session) => session.executeSync("return document.querySelector('input#folder').value");

describe('the settings page in the launcher', () => {
  const launcher = useLauncher('settings');

  launcher.test('an install folder typed with blanks saves trimmed into settings.json, and a restart shows it', async (first) => {
    await storePageSession(first, PLAYER);
    await first.executeSync('location.reload()');
    await openSettings(first);

    const wanted = path.join(launcher.folders.home, 'Games on this PC');
    const field = await first.findElement('input#folder');
    await first.elementClear(field);
    await first.elementSendKeys(field, `  ${wanted} `);
    await first.elementClick(await first.findElement('.settings-form button[type="submit"]'));
    await waitFor(() => first.executeSync("return document.querySelector('.settings-form .saved-note')?.textContent ?? null"),
      { what: '"Settings saved"' });
    assert.equal(await folderValue(first), wanted, 'the field shows the folder as the launcher stored it');

    // In the application-data folder, wherever the build's identifier puts it.
    const files = (await readdir(launcher.folders.data, { recursive: true })).filter((f) => path.basename(f) === 'settings.json');
    assert.equal(files.length, 1, `one settings.json: ${files.join(', ')}`);
    const stored = JSON.parse(await readFile(path.join(launcher.folders.data, files[0]), 'utf8'));
    assert.equal(stored.installDir, wanted);

    await launcher.endSession();
    const second = await launcher.startSession();
    await openSettings(second);
    assert.equal(await folderValue(second), wanted);
    // A restart between: up to 44 s.
  }, { timeoutMs: 150_000 });
});

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtemp, rm, writeFile, readdir } from 'node:fs/promises';
import { mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launcherEnvironment, launcherExecutable, useLauncher } from '../lib/harness.js';
import { startXvfb } from '../lib/xvfb.js';

describe('a first start with an empty data folder', () => {
  const launcher = useLauncher('first-start');

  launcher.test('answers the built-in server, the default install folder and automatic updates, writing no file', async (session) => {
    // Sent back as text: the driver's own transport does not keep the order of keys.
    const settings = JSON.parse(await session.executeAsync(
      "const done = arguments[arguments.length - 1];" +
      "window.__QUILLMARSH_IPC__.invoke('get_settings').then((s) => done(JSON.stringify(s)), (e) => done(JSON.stringify({ error: e })));"));
    assert.deepEqual(Object.keys(settings), ['serverUrl', 'installDir', 'autoUpdate'], 'keys in record order');
    assert.match(settings.serverUrl, /^https:\/\/[^/]+$/, 'the built-in https address, no path, no trailing slash');
    assert.equal(settings.installDir, path.join(launcher.folders.home, 'Quillmarsh Games'));
    assert.equal(settings.autoUpdate, true);

    const appData = (await readdir(launcher.folders.data)).map((name) => path.join(launcher.folders.data, name));
    assert.equal(appData.length, 1, `one application-data folder: ${appData.join(', ')}`);
    const files = await readdir(appData[0]);
    assert.ok(!files.includes('settings.json') && !files.includes('installed.json'), `no state file written: ${files}`);
  });
});

// Runs the executable directly, without a driver, and collects how it ended.
function runLauncher(env, timeoutMs = 20_000) {
  return new Promise((resolve, reject) => {
    const child = spawn(launcherExecutable(), [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (chunk) => { stderr += chunk; });
    const watchdog = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`the launcher did not end within ${timeoutMs} ms; stderr: ${stderr}`));
    }, timeoutMs);
    child.on('exit', (code, signal) => {
      clearTimeout(watchdog);
      resolve({ code, signal, stderr });
    });
  });
}

describe('start-up failures', () => {
  let xvfb;
  let root;
  before(async () => {
    xvfb = await startXvfb();
    root = await mkdtemp(path.join(tmpdir(), 'qm-e2e-startup-'));
  });
  after(async () => {
    await xvfb?.stop();
    if (root) await rm(root, { recursive: true, force: true });
  });

  test('a data folder that cannot be created ends the process with 101 and the setup report', async () => {
    const folders = {};
    for (const name of ['home', 'cache', 'config', 'runtime']) {
      folders[name] = path.join(root, name);
      mkdirSync(folders[name], { mode: 0o700 });
    }
    // A file where the data folder's parent should be.
    folders.data = path.join(root, 'data-is-a-file');
    await writeFile(folders.data, 'not a folder');
    const ended = await runLauncher(launcherEnvironment(xvfb.display, folders));
    assert.equal(ended.code, 101, `exit code; stderr: ${ended.stderr}`);
    assert.match(ended.stderr, /^Failed to setup app: .*Not a directory/m);
  });
});

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtemp, rm, writeFile, readdir } from 'node:fs/promises';
import { existsSync, mkdirSync } from 'node:fs';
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

// Runs the executable directly, without a driver, and collects how it ended (a start that
// fails ended within 16 s).
function runLauncher(env, { executable = launcherExecutable(), timeoutMs = 60_000 } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(executable, [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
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

  // Folders whose data folder cannot be created: a file stands where its parent should be.
  async function blockedFolders() {
    const folders = {};
    for (const name of ['home', 'cache', 'config', 'runtime']) {
      folders[name] = path.join(root, name);
      mkdirSync(folders[name], { mode: 0o700, recursive: true });
    }
    folders.data = path.join(root, 'data-is-a-file');
    await writeFile(folders.data, 'not a folder');
    return folders;
  }

  test('a data folder that cannot be created ends the process with 101 and the setup report', async () => {
    const ended = await runLauncher(launcherEnvironment(xvfb.display, await blockedFolders()));
    assert.equal(ended.code, 101, `exit code; stderr: ${ended.stderr}`);
    assert.match(ended.stderr, /^Failed to setup app: .*Not a directory/m);
  });

  // With the data folder blocked, how the start ends shows whether the address was read before
  // setup: the automation build refuses it first, the launcher never looks at it.
  const UNUSABLE = [
    { variable: 'QM_AUTOMATION_API_SERVER', value: 'http://localhost:1' },
    { variable: 'QM_AUTOMATION_UPDATE_FEED', value: 'feed.json' },
  ];
  test('the automation build refuses an unusable server address before anything starts', async () => {
    for (const { variable, value } of UNUSABLE) {
      const env = { ...launcherEnvironment(xvfb.display, await blockedFolders()), [variable]: value };
      const ended = await runLauncher(env);
      assert.equal(ended.code, 101, `${variable}: exit code; stderr: ${ended.stderr}`);
      assert.match(ended.stderr, new RegExp(`^${variable} must be .*"${value}"`, 'm'));
      assert.doesNotMatch(ended.stderr, /Failed to setup app/, 'refused before setup');
    }
  });

  test('the launcher that is not the automation build never reads the address variables', async (t) => {
    // The build puts it beside the automation folder.
    const plain = path.join(path.dirname(path.dirname(launcherExecutable())), 'quillmarsh-launcher');
    if (!existsSync(plain)) {
      t.skip(`no launcher at ${plain}`);
      return;
    }
    for (const { variable, value } of UNUSABLE) {
      const env = { ...launcherEnvironment(xvfb.display, await blockedFolders()), [variable]: value };
      const ended = await runLauncher(env, { executable: plain });
      assert.equal(ended.code, 101, `${variable}: exit code; stderr: ${ended.stderr}`);
      assert.match(ended.stderr, /^Failed to setup app: .*Not a directory/m, `${variable} was passed over`);
      assert.doesNotMatch(ended.stderr, new RegExp(variable));
    }
  });
});

import assert from 'node:assert/strict';
import { after, describe } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { launchersWithHome } from '../lib/procfs.js';
import { alreadyRunningLine, secondStart } from '../lib/second_start.js';
import { waitFor } from '../lib/wait.js';
import { PageError } from '../lib/webdriver.js';
import { isViewable, topLevelWindows } from '../lib/x11.js';

function invoke(session, name, args) {
  return session.call((n, a) => window.__QUILLMARSH_IPC__.invoke(n, a ?? undefined), name, args ?? null);
}

async function outcome(session, name, args) {
  try {
    return { resolved: await invoke(session, name, args) };
  } catch (error) {
    if (!(error instanceof PageError)) throw error;
    return { rejected: error.pageValue };
  }
}

describe('the updater operations as the page calls them', () => {
  const launcher = useLauncher('updater-calls');

  const REFUSED = [
    { args: { version: '9.9.9', channel: 'update-progress' }, error: 'No update to version 9.9.9 has been found',
      why: 'no check has offered that version, so the page cannot name a release of its own' },
    { args: { version: '9.9.9' }, error: 'updater:download_and_install wants the offered version and a channel name',
      why: 'progress needs a channel' },
    { args: { version: '9.9.9', channel: '' }, error: 'updater:download_and_install wants the offered version and a channel name',
      why: 'an empty channel name' },
  ];

  launcher.test('download_and_install refuses what no check has offered', async (session) => {
    for (const row of REFUSED) {
      assert.deepEqual(await outcome(session, 'updater:download_and_install', row.args), { rejected: row.error }, row.why);
    }
  });

  launcher.test('check refuses a time limit that is not a positive whole number', async (session) => {
    for (const timeout of [0, -5, 1.5, '30000']) {
      assert.deepEqual(await outcome(session, 'updater:check', { timeout }),
        { rejected: 'updater:check wants a timeout of a positive whole number of milliseconds' }, `timeout ${timeout}`);
    }
  });

  launcher.test('download and install are granted but only offered together', async (session) => {
    for (const name of ['updater:download', 'updater:install']) {
      assert.deepEqual(await outcome(session, name), { rejected: `Shell operation ${name} is not available` }, name);
    }
  });
});

describe('process:restart', () => {
  const launcher = useLauncher('restart');
  let survivors = [];
  after(() => {
    // The restarted launcher is no child of the driver: it is ended by its id, here too in
    // case the test itself was cut off.
    for (const pid of survivors) {
      try { process.kill(pid, 'SIGKILL'); } catch { /* gone already */ }
    }
  });

  launcher.test('ends the launcher and brings up a new process of the same executable', async (session) => {
    const before = launchersWithHome(launcher.executable, launcher.folders.home);
    assert.equal(before.length, 1, `one launcher before the restart: ${before}`);

    try {
      await restartAndWatch(session, launcher, before);
    } finally {
      for (const pid of survivors) {
        try { process.kill(pid, 'SIGKILL'); } catch { /* gone already */ }
      }
    }
  });

  async function restartAndWatch(session, launcher, before) {
    const home = launcher.folders.home;
    // The call never answers: the process ends once the new one is started, often before the
    // driver hears back from the script, so the driver's error is expected here.
    await session.executeSync("window.__QUILLMARSH_IPC__.invoke('process:restart'); return true;").catch(() => {});

    let running = [];
    await waitFor(() => {
      running = launchersWithHome(launcher.executable, home);
      survivors = running;
      return running.length === 1 && running[0] !== before[0];
    }, { timeoutMs: 20_000, intervalMs: 100, what: 'the old launcher to end and a new one to run' });

    // The new process is a launcher that came up: its window is on the screen.
    await waitFor(async () => {
      for (const window of await topLevelWindows(launcher.display)) {
        if (window.name === 'Quillmarsh Launcher' && await isViewable(launcher.display, window.id)) return true;
      }
      return false;
    }, { timeoutMs: 20_000, intervalMs: 200, what: 'the restarted launcher to show its window' });
    assert.deepEqual(launchersWithHome(launcher.executable, home), running, 'the new launcher stays up');
    // It came up as the launcher of the folder, not beside it: another start leaves.
    const another = await secondStart(launcher);
    assert.equal(another.code, 0, `output: ${another.output}`);
    assert.match(another.output, alreadyRunningLine(launcher));
    assert.deepEqual(launchersWithHome(launcher.executable, home), running, 'the restarted launcher runs on');
  }
});

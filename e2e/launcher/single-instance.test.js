// One launcher per data folder: a second start on the folder of a running launcher leaves at
// once with one line, and the running one keeps the folder (and, where there is a session
// bus, comes to the front). Launchers of other folders are not affected: every group here runs
// its own beside the others.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe } from 'node:test';

import { startChild, stopChild } from '../lib/children.js';
import { useLauncher } from '../lib/harness.js';
import { alreadyRunningLine, secondStart } from '../lib/second_start.js';
import { topLevelWindows } from '../lib/x11.js';
import { waitFor } from '../lib/wait.js';

const APP_ID = 'com.quillmarsh-games.launcher';
// Games that a made-up token owns at the studio.
const GAMES = [{ id: 'moss-harbor', title: 'Moss Harbor' }, { id: 'tidewright', title: 'Tidewright' }];

function installedRecords(launcher) {
  return JSON.parse(readFileSync(path.join(launcher.folders.data, APP_ID, 'installed.json'), 'utf8'));
}

async function install(launcher, session, game) {
  await session.call((g) => window.__QUILLMARSH_IPC__.invoke('start_sync', { gameId: g.id, title: g.title, token: 'made-up' }), game);
  await waitFor(async () => (await session.call(() => window.__QUILLMARSH_IPC__.invoke('get_installed')))
    .some((record) => record.gameId === game.id), { timeoutMs: 60_000, intervalMs: 200, what: `${game.title} installed` });
}

describe('a second start on the folder of a running launcher, without a session bus', () => {
  const launcher = useLauncher('single-instance');

  launcher.test('leaves with one line; the running launcher keeps the folder and the records of both installs', async (session) => {
    await install(launcher, session, GAMES[0]);
    const ended = await secondStart(launcher);
    assert.deepEqual({ code: ended.code, signal: ended.signal }, { code: 0, signal: null }, `output: ${ended.output}`);
    assert.match(ended.output, alreadyRunningLine(launcher));

    assert.equal(launcher.launcherProcesses().length, 1, 'the first launcher runs on');
    await install(launcher, session, GAMES[1]);
    assert.deepEqual(Object.keys(installedRecords(launcher)).sort(), GAMES.map((g) => g.id).sort());
    const listed = await session.call(() => window.__QUILLMARSH_IPC__.invoke('get_installed'));
    assert.deepEqual(listed.map((record) => record.gameId).sort(), GAMES.map((g) => g.id).sort());
  }, { timeoutMs: 150_000 });
});

// A session bus of the group's own, which its launchers find through the environment.
async function startSessionBus() {
  const bus = startChild('dbus-daemon', ['--session', '--nofork', '--print-address=1']);
  await bus.spawned;
  const address = await waitFor(() => /^(unix:\S+)$/m.exec(bus.log.text)?.[1], { timeoutMs: 10_000, what: 'the session bus' });
  return { bus, address };
}

// The names of the top-level windows, the topmost first.
async function stacking(display) {
  return (await topLevelWindows(display)).map((w) => w.name).filter((name) => name !== null);
}

describe('a second start on the folder of a running launcher, with a session bus', () => {
  let bus;
  let cover;
  before(async () => {
    bus = await startSessionBus();
    // The group's launcher is started with this environment, and so is the second start.
    process.env.DBUS_SESSION_BUS_ADDRESS = bus.address;
  });
  after(async () => {
    await stopChild(cover);
    await stopChild(bus?.bus);
  });
  const launcher = useLauncher('single-instance-bus');

  launcher.test("brings the running launcher's window to the front and leaves", async () => {
    // Another window over the launcher's, as when the person opens the launcher again.
    cover = startChild('xmessage', ['-name', 'cover', '-geometry', '1600x1000+100+40', 'over the launcher'],
      { env: { ...process.env, DISPLAY: launcher.display } });
    await waitFor(async () => (await stacking(launcher.display))[0] === 'cover',
      { timeoutMs: 10_000, what: 'the other window to lie over the launcher' });

    const ended = await secondStart(launcher);
    assert.deepEqual({ code: ended.code, signal: ended.signal }, { code: 0, signal: null }, `output: ${ended.output}`);
    assert.match(ended.output, alreadyRunningLine(launcher));
    await waitFor(async () => (await stacking(launcher.display))[0] === 'Quillmarsh Launcher',
      { timeoutMs: 10_000, what: 'the launcher to come to the front' });
    assert.equal(launcher.launcherProcesses().length, 1, 'the first launcher runs on');
  });
});

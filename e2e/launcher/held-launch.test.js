// A launch answer that the server holds, then lets go: the answer comes back from a worker
// thread to a page that may still be there, may have been reloaded, or whose window was closed.
import assert from 'node:assert/strict';
import { mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { GiveUp, waitFor } from '../lib/wait.js';

const APP_ID = 'com.quillmarsh-games.launcher';
// A game that a made-up token does not own: the studio refuses the launch once it lets the
// answer go, so no game starts.
const GAME = { id: 'ember-vale', title: 'Ember Vale' };
const LAUNCH_PATH = `/api/games/${GAME.id}/launch`;
const REFUSED = "You don't own this game. Buy it to play it.";

// An installed record whose start file exists, so the launch goes as far as the server.
function writeInstalledGame(launcher) {
  const appData = path.join(launcher.folders.data, APP_ID);
  assert.ok(readdirSync(launcher.folders.data).includes(APP_ID), 'the first start made the application-data folder');
  const installPath = path.join(launcher.folders.home, 'Quillmarsh Games', GAME.id);
  mkdirSync(path.join(installPath, 'bin'), { recursive: true });
  writeFileSync(path.join(installPath, 'bin', 'run'), '#!/bin/sh\nexit 0\n', { mode: 0o755 });
  const record = {
    gameId: GAME.id, title: GAME.title, version: '1.0.0', executable: 'bin/run', installPath, sizeBytes: 17, installedAt: 1_780_000_000,
  };
  writeFileSync(path.join(appData, 'installed.json'), JSON.stringify({ [GAME.id]: record }, null, 2));
}

// Starts a launch whose answer the studio holds at its headers; the page keeps the outcome in
// window.__heldLaunch once it arrives. Returns when the studio holds the request.
async function holdLaunch(launcher, session) {
  const before = (await launcher.studio.log()).filter((e) => e.path === LAUNCH_PATH).length;
  await launcher.studio.control('POST', '/__control/fault', { path: LAUNCH_PATH, method: 'POST', times: 1, kind: 'stall', at: 'headers' });
  await session.executeSync(`
    window.__heldLaunch = null;
    window.__QUILLMARSH_IPC__.invoke('launch_game', { gameId: arguments[0], token: 'made-up' }).then(
      (value) => { window.__heldLaunch = { value }; },
      (error) => { window.__heldLaunch = { error }; });`, [GAME.id]);
  await waitFor(async () => (await launcher.studio.log()).filter((e) => e.path === LAUNCH_PATH).length > before,
    { timeoutMs: 10_000, what: 'the studio to hold the launch request' });
}

async function release(launcher) {
  const { released } = await launcher.studio.control('POST', '/__control/unstall');
  assert.equal(released, 1, 'one held answer let go');
}

// Reads the page while the launcher runs; a launcher that ended fails the wait at once.
function fromPage(launcher, session, script) {
  if (launcher.launcherProcesses().length === 0) throw new GiveUp(`the launcher ended (exit statuses ${launcher.exits()})`);
  return session.executeSync(script);
}

describe('a launch answer that the server holds', () => {
  const launcher = useLauncher('held-launch', { noteExits: true });

  launcher.test('a game is installed', async () => {
    writeInstalledGame(launcher);
    await launcher.endSession();
    const session = await launcher.startSession();
    const installed = await session.call(() => window.__QUILLMARSH_IPC__.invoke('get_installed'));
    assert.deepEqual(installed.map((g) => g.gameId), [GAME.id]);
  });

  launcher.test('held and let go 50 times, the answer reaches the page each time', async (session) => {
    for (let round = 1; round <= 50; round += 1) {
      await holdLaunch(launcher, session);
      assert.equal(await fromPage(launcher, session, 'return window.__heldLaunch'), null, `round ${round}: no answer while held`);
      await release(launcher);
      const answer = await waitFor(() => fromPage(launcher, session, 'return window.__heldLaunch'),
        { timeoutMs: 10_000, what: `round ${round}: the answer` });
      assert.deepEqual(answer, { error: REFUSED }, `round ${round}`);
    }
  }, { timeoutMs: 180_000 });

  // The engine reads the page's messages in a script context that it keeps only while the page
  // uses it (some ten seconds); answers that the studio holds longer come back after it has
  // made a new one. Several at a time, each holding one of the launcher's workers.
  launcher.test('held longer than the engine keeps its script context, every answer reaches the page', async (session) => {
    const calls = 8;
    for (let round = 1; round <= 5; round += 1) {
      await launcher.studio.control('POST', '/__control/fault',
        { path: LAUNCH_PATH, method: 'POST', times: calls, kind: 'stall', at: 'headers', ms: 11_000 });
      await session.executeSync(`
        const answers = (window.__heldLaunches = []);
        for (let i = 0; i < arguments[1]; i += 1) {
          window.__QUILLMARSH_IPC__.invoke('launch_game', { gameId: arguments[0], token: 'made-up' })
            .then((value) => answers.push({ value }), (error) => answers.push({ error }));
        }`, [GAME.id, calls]);
      const answers = await waitFor(async () => {
        const arrived = await fromPage(launcher, session, 'return window.__heldLaunches');
        return arrived.length === calls && arrived;
      }, { timeoutMs: 90_000, intervalMs: 500, what: `round ${round}: ${calls} answers` });
      assert.deepEqual(answers, Array(calls).fill({ error: REFUSED }), `round ${round}`);
    }
  }, { timeoutMs: 400_000 });

  launcher.test('reloaded while held, the page that asked is gone; the new page launches as before', async (session) => {
    for (let round = 1; round <= 5; round += 1) {
      await holdLaunch(launcher, session);
      await session.executeSync('location.reload()');
      await waitFor(() => session.executeSync("return window.__heldLaunch === undefined && document.readyState === 'complete'"),
        { timeoutMs: 20_000, what: `round ${round}: the reloaded page` });
      await release(launcher);
      // The answer had nowhere to go; the new page's own launch shows the launcher is still whole.
      await holdLaunch(launcher, session);
      await release(launcher);
      assert.deepEqual(await waitFor(() => fromPage(launcher, session, 'return window.__heldLaunch'),
        { timeoutMs: 10_000, what: `round ${round}: the new page's answer` }),
        { error: REFUSED }, `round ${round}`);
    }
  }, { timeoutMs: 180_000 });

  launcher.test('closed while held, the launcher ends of itself and without a crash', async (session) => {
    const ended = launcher.exits().length;
    await holdLaunch(launcher, session);
    await session.executeSync("window.__QUILLMARSH_IPC__.invoke('window:close')").catch(() => {});
    await waitFor(() => launcher.exits().length > ended, { timeoutMs: 15_000, what: 'the launcher to exit after window:close' });
    assert.deepEqual(launcher.exits().slice(ended), [0], 'its exit status');
    assert.deepEqual(launcher.launcherProcesses(), [], 'no launcher left');
  });
});

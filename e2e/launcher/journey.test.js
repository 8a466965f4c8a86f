// A newcomer's run through the whole launcher against the stand-in studio: one start of the
// real window, each flow a test that goes on from where the one before it left off, with a
// screenshot of every step in artifacts/.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { chmodSync, existsSync, mkdtempSync, readFileSync, readdirSync, readlinkSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, describe } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { PLAYER, signInAtGate } from '../lib/page_session.js';
import { liveProcesses } from '../lib/procfs.js';
import { copiedState, startStudio } from '../lib/studio.js';
import { waitFor } from '../lib/wait.js';
import { isViewable, topLevelWindows } from '../lib/x11.js';

const APP_ID = 'com.quillmarsh-games.launcher';

// The system's opener, as the launcher finds it on PATH: it notes each address it is given.
const opener = mkdtempSync(path.join(tmpdir(), 'qm-e2e-opener-'));
const opened = path.join(opener, 'opened.txt');
writeFileSync(path.join(opener, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$@" >> '${opened}'\n`);
chmodSync(path.join(opener, 'xdg-open'), 0o755);
process.env.PATH = `${opener}:${process.env.PATH}`;
// The studio keeps its sessions in a state folder of this file's own, so that a studio
// stopped and started again still knows the player.
const studioState = copiedState();
const studioOptions = { state: studioState, args: ['--keep-sessions'] };
after(() => {
  rmSync(opener, { recursive: true, force: true });
  rmSync(studioState, { recursive: true, force: true });
});

const shown = (session, script, timeoutMs = 15_000) =>
  waitFor(() => session.executeSync(script), { timeoutMs, what: script });

// Clicks the first element that matches the selector and whose text (or name) is or starts
// with the given one.
async function click(session, selector, text, { prefix = false } = {}) {
  const found = await session.executeSync(
    `const found = [...document.querySelectorAll(arguments[0])].find((el) => {
       const text = el.textContent.trim();
       return (arguments[2] ? text.startsWith(arguments[1]) : text === arguments[1]) || el.getAttribute('aria-label') === arguments[1];
     });
     if (!found) return false;
     found.click();
     return true;`,
    [selector, text, prefix],
  );
  assert.equal(found, true, `${selector} "${text}"`);
}

async function goTo(session, item) {
  await click(session, '.rail .rail-item', item, { prefix: true });
}

async function openLibraryGame(session, title) {
  await goTo(session, 'Library');
  await shown(session, `return [...document.querySelectorAll('.page.library-home button.capsule .capsule-title')]
    .some((t) => t.textContent === ${JSON.stringify(title)})`);
  await session.executeSync(`[...document.querySelectorAll('.page.library-home button.capsule')]
    .find((b) => b.querySelector('.capsule-title')?.textContent === arguments[0]).click()`, [title]);
  await shown(session, "return document.querySelector('.manage button[aria-haspopup=\"menu\"]') !== null");
}

async function manage(session, item) {
  await click(session, '.manage button[aria-haspopup="menu"]', 'Manage');
  await shown(session, "return document.querySelector('.manage [role=\"menuitem\"]') !== null");
  await click(session, '.manage [role="menuitem"]', item);
}

async function openGame(session, title) {
  await goTo(session, 'Store');
  await shown(session, `return [...document.querySelectorAll('.page.store .store-catalog button.capsule')]
    .some((b) => b.querySelector('.capsule-title')?.textContent === ${JSON.stringify(title)})`);
  await session.executeSync(`[...document.querySelectorAll('.page.store .store-catalog button.capsule')]
    .find((b) => b.querySelector('.capsule-title')?.textContent === arguments[0]).click()`, [title]);
  await shown(session, `return document.querySelector('.page h1')?.textContent === ${JSON.stringify(title)}`);
}

const noViolations = (session) => session.executeSync('return window.__QM_CSP_VIOLATIONS__ ?? null');

// The current release of a game and its files' digests, by path, as the studio serves them.
async function releaseFiles(launcher, gameId) {
  const manifest = await launcher.studio.control('GET', `/api/games/${gameId}/manifest`, undefined, { authorization: 'Bearer tok' });
  return { manifest, files: new Map(manifest.files.map((f) => [f.path, f.sha256])) };
}

function treeDigests(folder, under = '') {
  const out = new Map();
  for (const entry of readdirSync(path.join(folder, under), { withFileTypes: true })) {
    const relative = under ? `${under}/${entry.name}` : entry.name;
    if (entry.isDirectory()) {
      if (relative === '.qvx') continue;
      for (const [p, d] of treeDigests(folder, relative)) out.set(p, d);
    } else {
      out.set(relative, createHash('sha256').update(readFileSync(path.join(folder, relative))).digest('hex'));
    }
  }
  return out;
}

describe('the whole launcher, as a newcomer runs it', () => {
  const launcher = useLauncher('journey', { studio: studioOptions });
  const installed = () => JSON.parse(readFileSync(path.join(launcher.folders.data, APP_ID, 'installed.json'), 'utf8'));
  const gamesFolder = () => path.join(launcher.folders.home, 'Quillmarsh Games');

  launcher.test('first run: the splash, then the gate; the player signs in and the store shows every game', async (session) => {
    // The splash holds the window while the start-up runs; the gate follows it.
    let sawSplash = false;
    await waitFor(async () => {
      const { splash, gate } = await session.executeSync(`return {
        splash: document.querySelector('.splash-center') !== null,
        gate: document.querySelector('.app.gate-app > .gate form.auth-form') !== null }`);
      if (splash && !sawSplash) {
        sawSplash = true;
        await launcher.screenshot('01 splash');
      }
      return gate;
    }, { timeoutMs: 20_000, intervalMs: 50, what: 'the sign-in gate' });
    assert.ok(sawSplash, 'the splash came before the gate');
    await launcher.screenshot('02 sign-in gate');

    await signInAtGate(session, PLAYER);
    await shown(session, "return document.querySelector('.app:not(.gate-app) main.content') !== null");
    await goTo(session, 'Store');
    await shown(session, "return document.querySelectorAll('.page.store .store-catalog button.capsule').length === 4");
    const store = await session.executeSync(`return [...document.querySelectorAll('.page.store .store-catalog button.capsule')].map((b) => ({
      title: b.querySelector('.capsule-title').textContent,
      upcoming: b.classList.contains('upcoming'),
      drawn: b.querySelector('.capsule-art svg') !== null,
      picture: b.querySelector('.capsule-art img')?.getAttribute('src') ?? null,
    })).sort((a, b) => a.title.localeCompare(b.title))`);
    assert.deepEqual(store.map(({ title, upcoming, drawn }) => ({ title, upcoming, drawn })), [
      { title: 'Ember Vale', upcoming: false, drawn: true },
      { title: 'Lanternfall', upcoming: true, drawn: false },
      { title: 'Moss Harbor', upcoming: false, drawn: true },
      { title: 'Tidewright', upcoming: false, drawn: true },
    ]);
    assert.match(store[1].picture, new RegExp(`^${launcher.studio.origin}/covers/lanternfall`));
    // The picture really arrived from the website.
    await shown(session, `const img = [...document.querySelectorAll('.capsule.upcoming .capsule-art img')][0];
      img.loading = 'eager'; return img.complete && img.naturalWidth > 0`);
    const kept = await session.executeSync("return JSON.parse(localStorage.getItem('qvx.session.v2') ?? 'null')?.user?.username ?? null");
    assert.equal(kept, 'player');
    assert.deepEqual(await noViolations(session), []);
    await launcher.screenshot('03 store');
  });

  // Each file answer in small pieces with pauses between them, so that a sync runs long
  // enough to be seen, paused and resumed.
  const trickle = (times) => launcher.studio.control('POST', '/__control/fault',
    { path: '/files/*', method: 'GET', kind: 'trickle', pieceBytes: 16 * 1024, intervalMs: 100, times });
  const percentShown = (session) => session.executeSync(
    "return Number(/(\\d+)/.exec(document.querySelector('.install-screen .install-pct')?.textContent ?? '')?.[1] ?? -1)");

  launcher.test('an install runs in the dock and on the downloads page; paused, it resumes with a range request', async (session) => {
    await trickle(8);
    await openGame(session, 'Tidewright');
    await click(session, '.page button.primary', 'Install', { prefix: true });
    await shown(session, "return document.querySelector('.install-screen.phase-downloading') !== null");
    await waitFor(async () => (await percentShown(session)) > 0, { timeoutMs: 15_000, what: 'the overlay to show progress' });
    await launcher.screenshot('04 install overlay downloading');
    await click(session, '.install-screen .install-hide', '', { prefix: true });
    await shown(session, "return document.querySelector('.install-screen') === null && document.querySelector('.dock .dock-title')?.textContent.includes('Tidewright')");
    await launcher.screenshot('05 dock');

    await goTo(session, 'Downloads');
    await shown(session, "return document.querySelector('.page.downloads .current-download .current-title')?.textContent.includes('Tidewright')");
    await launcher.screenshot('06 downloads page');
    await click(session, '.current-download .actions button', 'Pause');
    await shown(session, "return [...document.querySelectorAll('.page.downloads .dl-row-title')].some((t) => t.textContent === 'Tidewright')");
    await launcher.screenshot('07 paused');
    const before = (await launcher.studio.log()).length;
    await click(session, '.page.downloads .dl-row button', 'Resume');
    await waitFor(() => installed().tidewright !== undefined, { timeoutMs: 90_000, what: 'Tidewright installed' });
    const resumed = (await launcher.studio.log()).slice(before).filter((e) => e.path.startsWith('/files/tidewright/'));
    assert.ok(resumed.some((e) => /^bytes=[1-9]\d*-$/.test(e.headers.range ?? '') && e.status === 206),
      `a resumed file continues where it stopped: ${JSON.stringify(resumed.map((e) => [e.path, e.headers.range, e.status]))}`);
    const { files } = await releaseFiles(launcher, 'tidewright');
    assert.deepEqual(treeDigests(path.join(gamesFolder(), 'tidewright')), files);
    assert.deepEqual(await noViolations(session), []);
    // A whole install: up to 35 s.
  }, { timeoutMs: 120_000 });

  launcher.test('the install overlay follows the sync to "Play now"; the files equal the release', async (session) => {
    await trickle(4);
    await openGame(session, 'Moss Harbor');
    await click(session, '.page button.primary', 'Install', { prefix: true });
    // Several different figures on the way: the overlay reads the sync's own progress.
    const seen = new Set();
    await waitFor(async () => {
      const percent = await percentShown(session);
      if (percent >= 0) seen.add(percent);
      if (seen.size === 3) await launcher.screenshot('08 install overlay');
      return session.executeSync("return document.querySelector('.install-screen.phase-done') !== null");
    }, { timeoutMs: 90_000, intervalMs: 200, what: 'the install to finish' });
    assert.ok([...seen].filter((p) => p > 0 && p < 100).length >= 2, `percentages seen: ${[...seen]}`);
    assert.equal(await session.executeSync("return document.querySelector('.install-screen .button.play')?.textContent.trim()"), 'Play now');
    await launcher.screenshot('09 play now');

    const { manifest, files } = await releaseFiles(launcher, 'moss-harbor');
    const folder = path.join(gamesFolder(), 'moss-harbor');
    assert.deepEqual(treeDigests(folder), files);
    assert.deepEqual([installed()['moss-harbor']?.version, installed()['moss-harbor']?.installPath], [manifest.version, folder]);
    assert.deepEqual(await noViolations(session), []);
    // A whole install: up to 38 s.
  }, { timeoutMs: 120_000 });

  launcher.test('"Play now" starts the game with its ticket in its folder, and its window is on the display', async (session) => {
    const home = `HOME=${launcher.folders.home}`;
    const games = () => liveProcesses().filter(({ pid }) => {
      try {
        return readlinkSync(`/proc/${pid}/exe`) === '/usr/bin/xmessage'
          && readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').includes(home);
      } catch {
        return false;
      }
    }).map(({ pid }) => pid);
    await click(session, '.install-screen .button.play', 'Play now');
    const [pid] = await waitFor(() => { const found = games(); return found.length === 1 && found; },
      { timeoutMs: 15_000, what: 'the game to run' });
    try {
      const environment = readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0');
      const ticket = environment.find((v) => v.startsWith('QUILLMARSH_TICKET='))?.slice('QUILLMARSH_TICKET='.length);
      assert.match(ticket ?? '', /^qt1\.[\w-]+\.[\w-]+$/);
      // It runs in the folder that holds its start file.
      assert.equal(readlinkSync(`/proc/${pid}/cwd`), path.join(gamesFolder(), 'moss-harbor', 'bin'));
      const launches = (await launcher.studio.log()).filter((e) => e.method === 'POST' && e.path === '/api/games/moss-harbor/launch');
      assert.deepEqual(launches.map((e) => e.status), [200]);
      await waitFor(async () => {
        for (const window of await topLevelWindows(launcher.display)) {
          if (window.name === 'Moss Harbor' && await isViewable(launcher.display, window.id)) return true;
        }
        return false;
      }, { timeoutMs: 15_000, what: 'the game\'s window' });
      await launcher.screenshot('10 playing');
    } finally {
      process.kill(pid, 'SIGTERM');
    }
    await waitFor(() => games().length === 0, { timeoutMs: 10_000, what: 'the game to end' });
    assert.deepEqual(await noViolations(session), []);
  });

  launcher.test('a damaged file is mended by "Repair files"', async (session) => {
    const folder = path.join(gamesFolder(), 'moss-harbor');
    const damaged = path.join(folder, 'data', 'world.pak');
    const bytes = readFileSync(damaged);
    bytes[1000] ^= 0xff;
    writeFileSync(damaged, bytes);
    await trickle(1);
    await openLibraryGame(session, 'Moss Harbor');
    await manage(session, 'Repair files');
    await shown(session, "return document.querySelector('.install-screen h2')?.textContent === 'Repairing Moss Harbor'");
    await launcher.screenshot('11 repairing');
    await shown(session, "return document.querySelector('.install-screen.phase-done') !== null", 90_000);
    await launcher.screenshot('12 repaired');
    assert.deepEqual(treeDigests(folder), (await releaseFiles(launcher, 'moss-harbor')).files);
    await click(session, '.install-screen .button.ghost', 'Back', { prefix: true });
    await shown(session, "return document.querySelector('.install-screen') === null");
    // A whole repair: up to 29 s.
  }, { timeoutMs: 120_000 });

  launcher.test('uninstalling from the manage menu removes the folder; the game reads "not installed"', async (session) => {
    await openLibraryGame(session, 'Moss Harbor');
    await manage(session, 'Uninstall');
    await shown(session, "return [...document.querySelectorAll('.manage [role=\"menuitem\"]')].some((i) => i.textContent.trim() === 'Yes, uninstall Moss Harbor')");
    await launcher.screenshot('13 uninstall asked');
    await click(session, '.manage [role="menuitem"]', 'Yes, uninstall Moss Harbor');
    await waitFor(() => !existsSync(path.join(gamesFolder(), 'moss-harbor')) && installed()['moss-harbor'] === undefined,
      { timeoutMs: 15_000, what: 'the game to be gone' });
    await goTo(session, 'Library');
    await click(session, '.page.library-home .chip', 'Not installed', { prefix: true });
    await shown(session, `return [...document.querySelectorAll('.page.library-home button.capsule .capsule-title')]
      .map((t) => t.textContent).includes('Moss Harbor')`);
    assert.deepEqual(installed().tidewright?.gameId, 'tidewright', 'the other game stays');
    await launcher.screenshot('14 not installed');
  });

  launcher.test('Ember Vale, not owned, offers "Buy" at its price and hands the checkout to the opener', async (session) => {
    await openGame(session, 'Ember Vale');
    const action = await session.executeSync(`const b = document.querySelector('.page button.primary');
      return { label: b.querySelector('.button-label')?.textContent, note: b.querySelector('.button-note')?.textContent ?? '' }`);
    assert.equal(action.label, 'Buy');
    assert.match(action.note, /1,499/);
    await launcher.screenshot('15 buy');
    await click(session, '.page button.primary', 'Buy', { prefix: true });
    const lines = await waitFor(() => existsSync(opened) && readFileSync(opened, 'utf8').trim().split('\n'),
      { timeoutMs: 10_000, what: 'the opener to be called' });
    assert.equal(lines.length, 1);
    const address = new URL(lines[0]);
    assert.deepEqual([address.origin, address.pathname, address.searchParams.get('game')],
      [launcher.studio.origin, '/checkout.html', 'ember-vale']);
  });

  // The window's focus refreshes a list older than 30 s. WebKit's clock cannot be moved from
  // outside, so the page's Date.now runs half a minute ahead from here on: the first focus
  // refreshes, however soon after the last load this test comes.
  launcher.test('a release published at the studio arrives with a focus refresh, is toasted and installed on its own', async (session) => {
    await session.executeSync('const now = Date.now.bind(Date); Date.now = () => now() + 31_000;');
    const manifest = await launcher.studio.control('POST', '/__control/releases', {
      gameId: 'tidewright', version: '2.1.0', notes: 'Fog banks.',
      files: [
        { path: 'bin/tidewright', keep: true },
        { path: 'data/world.pak', size: 1024 * 1024, seed: 21 },
        { path: 'data/music.pak', keep: true },
        { path: 'readme.txt', text: 'Tidewright 2.1.0\n' },
      ],
    });
    const toast = 'Tidewright 2.1.0 is out. Updating now.';
    await waitFor(async () => {
      const text = await session.executeSync(`window.dispatchEvent(new FocusEvent('focus'));
        return document.querySelector('.toast')?.textContent ?? ''`);
      if (text.includes(toast)) await launcher.screenshot('16 new version toasted');
      return text.includes(toast);
    }, { timeoutMs: 40_000, intervalMs: 100, what: 'the new version\'s toast' });
    await waitFor(() => installed().tidewright?.version === '2.1.0', { timeoutMs: 40_000, what: 'the update to be installed' });
    assert.deepEqual(treeDigests(path.join(gamesFolder(), 'tidewright')), new Map(manifest.files.map((f) => [f.path, f.sha256])));
    await launcher.screenshot('17 updated');
    assert.deepEqual(await noViolations(session), []);
  }, { timeoutMs: 90_000 });

  launcher.test('with the studio gone the store says it is offline; with it back, "Try again" recovers', async () => {
    const { port } = launcher.studio;
    await launcher.studio.stop();
    await launcher.endSession();
    let session = await launcher.startSession();
    await shown(session, "return document.querySelector('.app:not(.gate-app) .rail') !== null && !document.querySelector('.splash')", 30_000);
    await goTo(session, 'Store');
    await shown(session, "return document.querySelector('.page.store-state')?.textContent.includes('Check your internet connection') === true", 20_000);
    await launcher.screenshot('18 offline');

    launcher.studio = await startStudio({ ...studioOptions, port });
    await click(session, '.page.store-state button', 'Try again');
    await shown(session, "return document.querySelectorAll('.page.store .store-catalog button.capsule').length === 4");
    session = launcher.session;
    assert.equal(await session.executeSync("return document.querySelector('header.titlebar .title-user .title-name')?.textContent"), 'Demo Player');
    await launcher.screenshot('19 back online');
    assert.deepEqual(await noViolations(session), []);
    // A restart and the studio's: up to 31 s.
  }, { timeoutMs: 120_000 });

  launcher.test('after a restart the player is still signed in and the game still installed', async () => {
    await launcher.endSession();
    const session = await launcher.startSession();
    await shown(session, "return document.querySelector('.app:not(.gate-app) main.content') !== null && !document.querySelector('.splash')", 30_000);
    assert.equal(await session.executeSync("return document.querySelector('header.titlebar .title-user .title-name')?.textContent"), 'Demo Player');
    await openLibraryGame(session, 'Tidewright');
    assert.equal(await session.executeSync("return document.querySelector('.page button.primary .button-label')?.textContent"), 'Play');
    await launcher.screenshot('20 after restart');
    assert.deepEqual(await noViolations(session), []);
  }, { timeoutMs: 60_000 });

  launcher.test('signing out from the profile page returns to the gate and ends the session at the studio', async (session) => {
    const before = (await launcher.studio.control('GET', '/__control/accounts')).sessions;
    await session.executeSync("document.querySelector('header.titlebar .title-user').click()");
    await shown(session, "return document.querySelector('.profile-actions') !== null");
    await launcher.screenshot('21 profile');
    await click(session, '.profile-actions button', 'Sign out');
    await shown(session, "return document.querySelector('.app.gate-app > .gate form.auth-form') !== null");
    await launcher.screenshot('22 signed out');
    assert.equal(await session.executeSync("return localStorage.getItem('qvx.session.v2')"), null);
    await waitFor(async () => (await launcher.studio.control('GET', '/__control/accounts')).sessions === before - 1,
      { timeoutMs: 10_000, what: 'the studio to end the session' });
    assert.deepEqual(await noViolations(session), []);
  });
});

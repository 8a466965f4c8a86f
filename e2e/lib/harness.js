// One test group = one X server, one WebKitWebDriver, one stand-in studio and fresh HOME and
// XDG folders, shared by the group's tests; the launcher runs as the driver's browser and talks
// to the group's studio. Start-up costs seconds, so a group keeps one session unless a test
// needs the launcher to restart. After every test the page's error record must be empty.
//
// Environment:
//   QM_LAUNCHER_BIN  the executable (default build/automation/quillmarsh-launcher, relative
//                    to the repository root)
//   QM_E2E_DISPLAY   use this X display instead of starting a private Xvfb
//   QM_E2E_ARTIFACTS where failures leave their screenshots and output (default e2e/artifacts)
import { accessSync, chmodSync, constants, copyFileSync, existsSync, mkdirSync, readFileSync, realpathSync, writeFileSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { startDriver } from './driver.js';
import { checkPageErrors, PageErrorsFound, takePageErrors } from './page_errors.js';
import { processesOf } from './procfs.js';
import { launcherAddresses, startStudio } from './studio.js';
import { waitFor, withDeadline } from './wait.js';
import { failureReport, REPORT_GRACE_MS, underWatchdog } from './watchdog.js';
import { Session } from './webdriver.js';
import { startXvfb } from './xvfb.js';

const E2E_DIR = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const REPO_ROOT = path.dirname(E2E_DIR);
const ARTIFACTS_DIR = process.env.QM_E2E_ARTIFACTS ?? path.join(E2E_DIR, 'artifacts');

// Limits catch a test that is stuck, not one that is slow: each is three times the longest
// seen beside two busy processes per core, four groups at once.
// A group's start took up to 21 s.
const SETUP_MS = 90_000;
// A test's limit unless it names its own: the slowest of the tests that keep to it took 19 s.
const TEST_MS = 60_000;

export function launcherExecutable() {
  const configured = process.env.QM_LAUNCHER_BIN ?? 'build/automation/quillmarsh-launcher';
  const file = path.resolve(REPO_ROOT, configured);
  try {
    accessSync(file, constants.X_OK);
  } catch {
    throw new Error(`no launcher executable at ${file}: build the automation target or set QM_LAUNCHER_BIN`);
  }
  return realpathSync(file);
}

function shellQuote(text) {
  return `'${text.replaceAll("'", "'\\''")}'`;
}

function slug(text) {
  return text.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '').slice(0, 80);
}

export function launcherEnvironment(display, folders) {
  const env = { ...process.env };
  delete env.WAYLAND_DISPLAY;
  return Object.assign(env, {
    DISPLAY: display,
    GDK_BACKEND: 'x11',
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    WEBKIT_DISABLE_DMABUF_RENDERER: '1',
    LIBGL_ALWAYS_SOFTWARE: '1',
    NO_AT_BRIDGE: '1',
    HOME: folders.home,
    XDG_DATA_HOME: folders.data,
    XDG_CACHE_HOME: folders.cache,
    XDG_CONFIG_HOME: folders.config,
    XDG_RUNTIME_DIR: folders.runtime,
  });
}

class LauncherGroup {
  constructor(name, studioOptions = {}, copyExecutable = false, noteExits = false) {
    this.name = name;
    this.studioOptions = studioOptions;
    this.copyExecutable = copyExecutable;
    this.noteExits = noteExits;
    this.session = null;
    this.xvfb = null;
    this.driver = null;
    this.folders = null;
    this.display = null;
    this.screen = null; // known only when the group runs its own X server
    this.studio = null;
  }

  async setUp() {
    this.executable = launcherExecutable();
    const root = await mkdtemp(path.join(tmpdir(), `qm-e2e-${slug(this.name)}-`));
    this.folders = { root };
    for (const name of ['home', 'data', 'cache', 'config', 'runtime', ...(this.copyExecutable ? ['bin'] : [])]) {
      this.folders[name] = path.join(root, name);
      mkdirSync(this.folders[name], { mode: 0o700 });
    }
    if (this.copyExecutable) {
      const copy = path.join(this.folders.bin, path.basename(this.executable));
      copyFileSync(this.executable, copy);
      chmodSync(copy, 0o755);
      this.executable = copy;
    }
    // The driver sees how its browser ended and tells no one: a small script between the two
    // runs the launcher and notes its exit status (128 + the signal's number for a signal).
    this.browserBinary = this.executable;
    if (this.noteExits) {
      this.browserBinary = path.join(root, 'run-and-note-exit');
      writeFileSync(this.browserBinary,
        `#!/bin/sh\n${shellQuote(this.executable)} "$@"\necho $? >> ${shellQuote(path.join(root, 'exits'))}\n`, { mode: 0o755 });
    }
    if (process.env.QM_E2E_DISPLAY) {
      this.display = process.env.QM_E2E_DISPLAY;
    } else {
      this.xvfb = await startXvfb();
      this.display = this.xvfb.display;
      this.screen = this.xvfb.screen;
    }
    // The page's own requests go to the studio too: the launcher's web view trusts the
    // studio's one certificate for localhost by itself, as in `make run`.
    this.studio = await startStudio(this.studioOptions);
    this.env = { ...launcherEnvironment(this.display, this.folders), ...launcherAddresses(this.studio) };
    this.driver = await startDriver({ env: this.env });
    await this.startSession();
  }

  async tearDown() {
    try {
      if (this.session) await this.session.delete(10_000).catch(() => {});
    } finally {
      this.session = null;
      await this.driver?.stop();
      await this.studio?.stop();
      await this.xvfb?.stop();
      if (this.folders) await rm(this.folders.root, { recursive: true, force: true });
    }
  }

  // Starts the launcher under a new session and waits until its page has loaded.
  async startSession() {
    const capabilities = {
      'webkitgtk:browserOptions': {
        binary: this.browserBinary,
        args: [],
      },
    };
    const creating = Session.create(this.driver.base, capabilities);
    this.session = await Promise.race([creating, this.watchStartUp(creating)]);
    await this.session.setScriptTimeout(20_000);
    await waitFor(
      () => this.session.executeSync("return location.href !== 'about:blank' && document.readyState === 'complete'"),
      { timeoutMs: 20_000, intervalMs: 100, what: 'the launcher page to load' });
    return this.session;
  }

  // The driver waits a minute for a browser that never connects; a launcher that died or
  // never started fails the group at once instead. It took up to 5 s to appear.
  async watchStartUp(creating, { startMs = 20_000 } = {}) {
    let settled = false;
    creating.then(() => { settled = true; }, () => { settled = true; });
    const began = Date.now();
    let seen = false;
    while (!settled) {
      const running = this.launcherProcesses().length > 0;
      if (running) seen = true;
      else if (seen) throw new Error('the launcher exited before the session was made');
      else if (Date.now() - began > startMs) throw new Error(`the launcher did not start within ${startMs} ms`);
      await sleep(100);
    }
    return creating;
  }

  // Ends the session, which closes the window, and waits for the launcher to exit. A launcher
  // that is gone already (its window was closed otherwise) leaves the driver nothing to close.
  async endSession() {
    const session = this.session;
    this.session = null;
    const running = this.launcherProcesses().length > 0;
    try {
      await session.delete();
    } catch (error) {
      if (running) throw error;
    }
    await waitFor(() => this.launcherProcesses().length === 0,
      { timeoutMs: 15_000, what: 'the launcher to exit after its session ended' });
  }

  // The exit statuses of the launchers this group's sessions started, oldest first (only with
  // `noteExits`).
  exits() {
    const file = path.join(this.folders.root, 'exits');
    if (!existsSync(file)) return [];
    return readFileSync(file, 'utf8').split('\n').filter((line) => line !== '').map(Number);
  }

  // The launcher runs in the driver's process group.
  launcherProcesses() {
    return this.driver ? processesOf(this.driver.handle.pid, this.executable) : [];
  }

  // Keeps what a failure leaves behind: a screenshot of the page and everything the driver
  // and the launcher (which shares the driver's stderr) wrote, marked where the test began.
  async saveArtifacts(testName, error, logStart) {
    mkdirSync(ARTIFACTS_DIR, { recursive: true });
    const base = path.join(ARTIFACTS_DIR, `${slug(this.name)}--${slug(testName)}`);
    const saved = [];
    let screenshotNote = 'no session';
    if (this.session) {
      try {
        writeFileSync(`${base}.png`, await this.session.screenshot(10_000));
        saved.push(`${base}.png`);
        screenshotNote = 'saved';
      } catch (screenshotError) {
        screenshotNote = `failed: ${screenshotError.message}`;
      }
    }
    const log = this.driver?.handle.log ?? { text: '', dropped: 0 };
    const text = [
      `test: ${this.name} > ${testName}`,
      `error: ${error?.stack ?? error}`,
      `screenshot: ${screenshotNote}`,
      `display: ${this.display}  data: ${this.folders?.data}`,
      `----- requests the studio (${this.studio?.origin}) got -----`,
      await this.studioRequests(),
      `----- driver and launcher output${log.dropped ? ` (${log.dropped} bytes dropped)` : ''} -----`,
      log.text.slice(0, logStart),
      '----- the test began here -----',
      log.text.slice(logStart),
    ].join('\n');
    writeFileSync(`${base}.stderr.txt`, text);
    saved.push(`${base}.stderr.txt`);
    return saved;
  }

  // A screenshot of one step of a flow, kept whether or not the test passes.
  async screenshot(step) {
    mkdirSync(ARTIFACTS_DIR, { recursive: true });
    const file = path.join(ARTIFACTS_DIR, `${slug(this.name)}--${slug(step)}.png`);
    writeFileSync(file, await this.session.screenshot(10_000));
    return file;
  }

  async studioRequests() {
    if (!this.studio) return '(no studio)';
    try {
      const entries = await this.studio.log();
      return entries.map((e) => `${e.method} ${e.path}${e.query ? `?${e.query}` : ''} -> ${e.status}`).join('\n') || '(none)';
    } catch (error) {
      const ended = this.studio.handle.ended;
      const how = ended ? `; the studio ended (code ${ended.code}, signal ${ended.signal}), having written:\n${this.studio.handle.log.text}` : '';
      return `(the studio's log could not be read: ${error.message}${how})`;
    }
  }

  // The page's error record is read only while this group's launcher runs: a test that ended
  // or restarted it leaves no page to ask.
  pageIsUp() {
    return this.session !== null && this.launcherProcesses().length > 0;
  }

  // A test of this group. Its own watchdog fires before the runner's, so a hung test still
  // leaves its screenshot and output behind, and its error names them and quotes the output.
  // Any uncaught error, unhandled rejection or console.error of the page fails the test,
  // unless a pattern of `expectPageErrors` (RegExps matched against "kind: message") admits it.
  test(name, fn, { timeoutMs = TEST_MS, expectPageErrors = [] } = {}) {
    it(name, { timeout: timeoutMs + REPORT_GRACE_MS }, async (t) => {
      const logStart = this.driver?.handle.log.text.length ?? 0;
      try {
        if (!this.session) throw new Error('the group has no session (its set-up failed)');
        await underWatchdog(name, timeoutMs, () => fn(this.session, t));
        if (this.pageIsUp()) await checkPageErrors(this.session, { expected: expectPageErrors });
      } catch (error) {
        const pageErrors = error instanceof PageErrorsFound ? error.errors : await this.pageErrors();
        const files = await this.saveArtifacts(name, error, logStart).catch((e) => [`(saving failed: ${e})`]);
        const lines = (this.driver?.handle.log.text.slice(logStart) ?? '').split('\n').filter((line) => line !== '');
        const notes = pageErrors.length === 0 ? [] : ['the page reported:', ...pageErrors.map(({ kind, message }) => `  ${kind}: ${message}`)];
        throw failureReport(name, error, { files, notes, lines, source: 'the driver and the launcher since the test began' });
      }
    });
  }

  // What the page reported during a test that failed otherwise, often the cause. Asked briefly:
  // a page that hangs must leave time for the screenshot.
  // What the page reported before a test failed for another reason.
  async pageErrors() {
    if (!this.pageIsUp()) return [];
    return (await takePageErrors(this.session, 3_000).catch(() => null)) ?? [];
  }
}

// Registers the group's set-up and tear-down with the enclosing describe().
// `studio` goes to startStudio (lib/studio.js) as its options. With `copyExecutable` the group
// runs a copy of the executable in its own folder (`launcher.executable`), which it may replace.
// With `noteExits` the group's `exits()` tells how each launcher its sessions started ended.
export function useLauncher(name, { studio = {}, copyExecutable = false, noteExits = false } = {}) {
  const group = new LauncherGroup(name, studio, copyExecutable, noteExits);
  before(async () => {
    try {
      await withDeadline(group.setUp(), SETUP_MS, `setting up group "${name}"`);
    } catch (error) {
      const saved = await group.saveArtifacts('set-up', error, 0).catch(() => []);
      if (error instanceof Error) error.message += `\n  artifacts: ${saved.join(', ')}`;
      throw error;
    }
  }, { timeout: SETUP_MS + REPORT_GRACE_MS });
  after(() => withDeadline(group.tearDown(), 30_000, `tearing down group "${name}"`), { timeout: 45_000 });
  return group;
}

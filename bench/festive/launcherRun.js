// One run of the automation build under a private Xvfb at its opening size (1,280 x 800),
// talking to its own stand-in studio, in one rendering configuration. The pages are set up
// through the page itself and a reload: the season through its stored override, the store by
// a session stored as "keep me signed in" leaves it.
import { readdirSync } from 'node:fs';
import { mkdtemp, mkdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { startDriver } from '../../e2e/lib/driver.js';
import { launcherEnvironment, launcherExecutable } from '../../e2e/lib/harness.js';
import { PLAYER, storePageSession } from '../../e2e/lib/page_session.js';
import { launcherAddresses, startStudio } from '../../e2e/lib/studio.js';
import { waitFor } from '../../e2e/lib/wait.js';
import { Session } from '../../e2e/lib/webdriver.js';
import { startXvfb } from '../../e2e/lib/xvfb.js';
import { measureCpu, parentOf, tree } from './cpu.js';
import { gapFigures, startGapProbe, takeGaps } from './gaps.js';

// The switches the tests set for WebKitGTK under Xvfb; `make run` sets none of them, so
// WebKitGTK composites with GL (Mesa's software renderer on a machine without a GPU).
const RENDERING_SWITCHES = ['WEBKIT_DISABLE_COMPOSITING_MODE', 'WEBKIT_DISABLE_DMABUF_RENDERER', 'LIBGL_ALWAYS_SOFTWARE', 'NO_AT_BRIDGE'];

export const CONFIGURATIONS = {
  'as run': (env) => {
    for (const name of RENDERING_SWITCHES) delete env[name];
    return env;
  },
  'test settings': (env) => env,
};

const STORE_SHOWN = "return document.querySelector('.app:not(.gate-app) main.content .page.store') !== null";
const GATE_SHOWN = "return document.querySelector('.gate #sign-login') !== null";

// The page's answers that the store is drawn from, so that Chromium can be given the same.
async function storeAnswers(session) {
  return session.call(async () => {
    const ipc = window.__QUILLMARSH_IPC__;
    const { serverUrl } = await ipc.invoke('get_settings');
    const res = await fetch(`${serverUrl}/api/auth/providers`, { headers: { 'x-qvx-csrf': '1', 'x-qvx-client': 'launcher' } });
    const { siteUrl } = await res.json();
    return {
      fetch_games: await ipc.invoke('fetch_games'),
      fetch_site_catalog: await ipc.invoke('fetch_site_catalog', { siteUrl }),
      get_installed: await ipc.invoke('get_installed'),
    };
  });
}

/** Figures of the gate in and out of season, the store signed in, and the store minimized. */
export async function launcherRun(configuration, { seconds, settleMs }) {
  const root = await mkdtemp(path.join(tmpdir(), 'qm-bench-idle-'));
  const folders = { root };
  for (const name of ['home', 'data', 'cache', 'config', 'runtime']) {
    folders[name] = path.join(root, name);
    await mkdir(folders[name], { mode: 0o700 });
  }
  const xvfb = await startXvfb();
  const studio = await startStudio();
  const env = CONFIGURATIONS[configuration]({ ...launcherEnvironment(xvfb.display, folders), ...launcherAddresses(studio) });
  const driver = await startDriver({ env });
  let session = null;
  try {
    session = await Session.create(driver.base,
      { 'webkitgtk:browserOptions': { binary: launcherExecutable(), args: [] } });
    const loaded = () => waitFor(
      () => session.executeSync("return location.href !== 'about:blank' && document.readyState === 'complete'"),
      { timeoutMs: 20_000, intervalMs: 100, what: 'the launcher page to load' });
    const shown = (script, what) => waitFor(() => session.executeSync(script), { timeoutMs: 30_000, intervalMs: 200, what });
    await loaded();
    const launcher = readdirSync('/proc').filter((n) => /^\d+$/.test(n)).map(Number)
      .find((pid) => parentOf(pid) === driver.handle.pid);

    // A hidden page's timers run once a second at most, so its gaps say nothing: `probe` false.
    const measurePage = async (season, ready, before = async () => {}, probe = true) => {
      await session.executeSync("localStorage.setItem('qm-season', arguments[0]); location.reload()", [season]);
      await sleep(500);
      await loaded();
      await ready();
      await before();
      await sleep(settleMs);
      const cpu = await measureCpu(tree(launcher), [xvfb.handle.child.pid], seconds);
      let gaps = null;
      if (probe) {
        // The probe's own timers cost CPU, so the gaps are measured after the CPU.
        await session.executeSync(startGapProbe);
        await sleep(seconds * 1000);
        gaps = gapFigures(await session.executeSync(takeGaps));
      }
      const snow = await session.executeSync("return document.querySelector('.xmas-snow') !== null");
      return { ...cpu, gaps, snow };
    };

    const gate = () => shown(GATE_SHOWN, 'the sign-in gate');
    const store = () => shown(STORE_SHOWN, 'the store');
    const figures = {};
    figures.gate = await measurePage('on', gate);
    figures.gateOff = await measurePage('off', gate);
    await storePageSession(session, PLAYER);
    figures.store = await measurePage('on', store);
    figures.answers = await storeAnswers(session);
    // In season, minimized: the page is hidden and should draw nothing.
    figures.hidden = await measurePage('on', store, () => session.command('POST', '/window/minimize', {}), false);
    figures.hidden.pageHidden = await session.executeSync('return document.hidden');
    return figures;
  } finally {
    if (session) await session.command('DELETE', '', undefined, 10_000).catch(() => {});
    await driver.stop();
    await studio.stop();
    await xvfb.stop();
    await rm(root, { recursive: true, force: true });
  }
}

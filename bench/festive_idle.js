// The CPU the idle launcher takes in and out of the festive season, beside headless Chromium
// on the same built page in season. The launcher runs under a private Xvfb with the tests'
// rendering settings at its opening size (1,280 x 800); the season is set through the page's
// stored override and a reload, then measured once more minimized, with the page hidden. Figures
// are cores: CPU seconds of the process tree per second.
// Usage: node bench/festive_idle.js   (SECONDS_EACH=N per measurement)
import { readdirSync, readFileSync } from 'node:fs';
import { mkdtemp, mkdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { startDriver } from '../e2e/lib/driver.js';
import { launcherEnvironment, launcherExecutable } from '../e2e/lib/harness.js';
import { launcherAddresses, startStudio } from '../e2e/lib/studio.js';
import { waitFor } from '../e2e/lib/wait.js';
import { Session } from '../e2e/lib/webdriver.js';
import { startXvfb } from '../e2e/lib/xvfb.js';
import { launchChromium } from '../e2e/interface/lib/chromium.js';
import { DIST_DIR, PAGES_DIR } from '../e2e/interface/lib/paths.js';
import { startStaticServer } from '../e2e/interface/lib/static-server.js';

const seconds = Number(process.env.SECONDS_EACH ?? 10);
// The splash and the arrival animations run for several seconds after each load.
const settleMs = 10_000;
const ticks = 100; // USER_HZ on Linux

function stat(pid, task = null) {
  try {
    const text = readFileSync(task ? `/proc/${pid}/task/${task}/stat` : `/proc/${pid}/stat`, 'utf8');
    const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
    const comm = text.slice(text.indexOf('(') + 1, text.lastIndexOf(')'));
    return { pid, comm, ppid: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]) };
  } catch {
    return null;
  }
}

function tree(root) {
  const all = readdirSync('/proc').filter((n) => /^\d+$/.test(n)).map((n) => stat(Number(n))).filter(Boolean);
  const found = [root];
  for (let i = 0; i < found.length; i += 1) {
    for (const p of all) if (p.ppid === found[i]) found.push(p.pid);
  }
  return found;
}

// Each thread's CPU ticks, keyed by "process/thread name".
function threadTicks(pids) {
  const out = new Map();
  for (const pid of pids) {
    const proc = stat(pid);
    if (!proc) continue;
    let tasks = [];
    try { tasks = readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const task of tasks) {
      const t = stat(pid, task);
      if (t) out.set(`${proc.comm}[${pid}]/${t.comm}[${task}]`, t.cpu);
    }
  }
  return out;
}

// Cores the tree of `root` used over the measurement, and its busiest threads.
async function measure(root, extra = []) {
  await sleep(settleMs);
  // Chromium is measured as this process's children; this process itself is left out.
  const pids = [...tree(root).filter((pid) => pid !== process.pid), ...extra];
  const before = threadTicks(pids);
  const start = process.hrtime.bigint();
  await sleep(seconds * 1000);
  const after = threadTicks(pids);
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  const all = [...after].map(([name, cpu]) => [name, (cpu - (before.get(name) ?? 0)) / ticks / wall]);
  const total = (pids) => all.filter(([name]) => pids.some((p) => name.includes(`[${p}]/`)))
    .reduce((sum, [, c]) => sum + c, 0);
  const threads = all.filter(([, cores]) => cores > 0.005).sort((a, b) => b[1] - a[1]);
  return { cores: total(pids.filter((p) => !extra.includes(p))), extra: total(extra), threads };
}

async function launcherFigures() {
  const root = await mkdtemp(path.join(tmpdir(), 'qm-bench-idle-'));
  const folders = { root };
  for (const name of ['home', 'data', 'cache', 'config', 'runtime']) {
    folders[name] = path.join(root, name);
    await mkdir(folders[name], { mode: 0o700 });
  }
  const xvfb = await startXvfb();
  const studio = await startStudio();
  const env = { ...launcherEnvironment(xvfb.display, folders), ...launcherAddresses(studio) };
  const driver = await startDriver({ env });
  let session = null;
  try {
    const executable = launcherExecutable();
    session = await Session.create(driver.base,
      { 'webkitgtk:browserOptions': { binary: executable, args: [] } });
    const loaded = () => waitFor(
      () => session.executeSync("return location.href !== 'about:blank' && document.readyState === 'complete'"),
      { timeoutMs: 20_000, intervalMs: 100, what: 'the launcher page to load' });
    await loaded();
    const launcher = readdirSync('/proc').filter((n) => /^\d+$/.test(n)).map(Number)
      .find((pid) => stat(pid)?.ppid === driver.handle.pid);
    // The page in or out of season, loaded again, measured, and whether it drew snow.
    const measureSeason = async (season, before = async () => {}) => {
      await session.executeSync("localStorage.setItem('qm-season', arguments[0]); location.reload()", [season]);
      await sleep(500);
      await loaded();
      await before();
      const figure = await measure(launcher, [xvfb.handle.child.pid]);
      figure.snow = await session.executeSync("return document.querySelector('.xmas-snow') !== null");
      return figure;
    };
    const figures = {};
    for (const season of ['on', 'off']) {
      const { width, height } = await session.windowRect();
      figures[season] = { ...(await measureSeason(season)), size: `${width} x ${height}` };
    }
    // In season again, with the window minimized: the page is hidden and should draw nothing.
    figures.hidden = await measureSeason('on', () => session.command('POST', '/window/minimize', {}));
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

async function chromiumFigures() {
  const server = await startStaticServer({ distDir: DIST_DIR, pagesDir: PAGES_DIR, policy: '' });
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(`${server.origin}/?season=on`);
    const snow = await page.evaluate(() => document.querySelector('.xmas-snow') !== null);
    return { ...(await measure(process.pid)), snow };
  } finally {
    await browser.close();
    await server.stop();
  }
}

function show(label, figure) {
  const snow = figure.snow ? 'snow on' : 'no snow';
  const display = figure.extra ? `, Xvfb ${figure.extra.toFixed(3)}` : '';
  console.log(`${label}: ${figure.cores.toFixed(3)} cores (${snow}${display})`);
  if (process.env.THREADS) {
    for (const [name, cores] of figure.threads.slice(0, 8)) console.log(`    ${cores.toFixed(3)}  ${name}`);
  }
}

console.log(`festive idle, ${seconds} s each, process tree CPU:`);
const launcher = await launcherFigures();
show(`launcher in season     (${launcher.on.size})`, launcher.on);
show(`launcher out of season (${launcher.off.size})`, launcher.off);
show(`launcher in season, minimized (page ${launcher.hidden.pageHidden ? 'hidden' : 'still visible'})`, launcher.hidden);
show('headless Chromium in season (1280 x 800)', await chromiumFigures());

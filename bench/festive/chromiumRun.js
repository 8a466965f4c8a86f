// The same built page in headless Chromium at the launcher's size, as the interface tests
// run it: the gate signed out and the store signed in, with the shell's answers that the
// launcher gave (its game list, the website's catalogue, its installed list).
import { setTimeout as sleep } from 'node:timers/promises';

import { launchChromium } from '../../e2e/interface/lib/chromium.js';
import { fakeShell } from '../../e2e/interface/lib/fake-shell.js';
import { DIST_DIR, PAGES_DIR } from '../../e2e/interface/lib/paths.js';
import { grantedOperations, pagePolicy, readShellConfig } from '../../e2e/interface/lib/shell-config.js';
import { settingsFor, storedStudioSession } from '../../e2e/interface/lib/signed-in.js';
import { startStaticServer } from '../../e2e/interface/lib/static-server.js';
import { startStudio } from '../../e2e/interface/lib/studio.js';
import { commandLine, measureCpu, tree } from './cpu.js';
import { gapFigures, startGapProbe, takeGaps } from './gaps.js';

export async function chromiumRun(answers, { seconds, settleMs }) {
  const config = readShellConfig();
  const state = {};
  state.server = await startStaticServer({ distDir: DIST_DIR, pagesDir: PAGES_DIR, policy: () => state.policy });
  state.studio = await startStudio({ corsOrigins: [state.server.origin] });
  state.policy = pagePolicy(config, { apiServer: state.studio.httpOrigin });
  const browser = await launchChromium();
  try {
    const measurePage = async (signedIn, ready) => {
      const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
      try {
        const page = await context.newPage();
        if (signedIn) await storedStudioSession(page, state.studio);
        const shell = { get_settings: { value: settingsFor(state.studio) } };
        for (const [name, value] of Object.entries(answers)) shell[name] = { value };
        await page.addInitScript(fakeShell, { granted: grantedOperations(config), answers: shell });
        await page.goto(`${state.server.origin}/?season=on`);
        await page.locator(ready).waitFor({ timeout: 30_000 });
        await sleep(settleMs);
        // Only the browser's processes: this process (and the static server in it) and the
        // studio are left out.
        const pids = tree(process.pid)
          .filter((pid) => pid !== process.pid && !commandLine(pid).includes('tools/studio/server.mjs'));
        const cpu = await measureCpu(pids, [], seconds);
        await page.evaluate(startGapProbe);
        await sleep(seconds * 1000);
        const gaps = gapFigures(await page.evaluate(`(() => {${takeGaps}})()`));
        const snow = await page.evaluate(() => document.querySelector('.xmas-snow') !== null);
        return { ...cpu, gaps, snow };
      } finally {
        await context.close();
      }
    };
    return {
      gate: await measurePage(false, '.gate #sign-login'),
      store: await measurePage(true, '.app:not(.gate-app) main.content .page.store'),
    };
  } finally {
    await browser.close();
    await state.server.stop();
    await state.studio.stop();
  }
}

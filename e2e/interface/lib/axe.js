// The accessibility check of a page as it stands: axe-core (pinned in package.json) runs in
// the page, and any serious or critical finding fails the test with each finding's rule id,
// the elements it concerns and axe's help text. axe waits on the page's timers: on a page
// whose clock a test holds, the check turns that clock itself, in small steps, until axe is done.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const AXE_SOURCE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const FAILING_IMPACTS = ['serious', 'critical'];

// How far a held clock moves at each turn while axe runs: the page's own timers (a splash that
// ends at 9 s, a carousel that turns every 8 s) stay far off.
const HELD_CLOCK_STEP_MS = 10;

// Findings of axe in the page: `{rule, impact, help, targets}` each.
async function axeFindings(page, heldClock) {
  // Evaluated through the debugging protocol, which the page's policy does not govern: a
  // script element would need the policy to let it in.
  await page.evaluate(AXE_SOURCE);
  const run = page.evaluate(async () => {
    const { violations } = await window.axe.run(document, { resultTypes: ['violations'] });
    return violations.map((v) => ({
      rule: v.id,
      impact: v.impact,
      help: v.help,
      targets: v.nodes.map((node) => node.target.join(' ')),
    }));
  });
  if (heldClock) {
    let done = false;
    run.then(() => (done = true), () => (done = true));
    while (!done) await page.clock.runFor(HELD_CLOCK_STEP_MS);
  }
  return run;
}

// Colours half-way through a transition belong to neither end, and a timer of the page (the
// store's carousel turns every 8 s) may start one at any moment: axe checks the page at rest.
// Reduced motion stills every transition at once (the page reads the setting only when it
// loads, so nothing else changes), and each finite animation is put at its end.
async function atRest(page, check) {
  const reduced = await page.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches);
  await page.emulateMedia({ reducedMotion: 'reduce' });
  try {
    await page.evaluate(() => {
      for (const animation of document.getAnimations()) {
        if (animation.playState === 'running' && animation.effect?.getComputedTiming().iterations !== Infinity) animation.finish();
      }
    });
    return await check();
  } finally {
    if (!reduced) await page.emulateMedia({ reducedMotion: 'no-preference' });
  }
}

// `what` names the page in the failure. With `{ heldClock: true }` the page's clock was paused
// by the test (page-clock.js's holdClockAt) and stays where axe leaves it.
export async function assertAccessible(page, what, { heldClock = false } = {}) {
  const failing = (await atRest(page, () => axeFindings(page, heldClock))).filter((finding) => FAILING_IMPACTS.includes(finding.impact));
  if (failing.length === 0) return;
  const lines = failing.flatMap(({ rule, impact, help, targets }) => [
    `  ${rule} (${impact}): ${help}`,
    ...targets.map((target) => `    at ${target}`),
  ]);
  throw new Error(`axe finds ${failing.length} serious or critical problem(s) on ${what}:\n${lines.join('\n')}`);
}

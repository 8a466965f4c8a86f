// Playwright's clock for pages of the interface.

// An ordinary day far from the festive season: the calendar puts up no decorations, and no
// snow animation takes the machine's time from the other tests running beside.
export const JUNE = new Date(2026, 5, 15, 12, 0, 0).getTime();

// The page's time runs from that day on.
export function outOfSeason(page) {
  return page.clock.install({ time: JUNE });
}

// The page loads with its time standing at `time` and its timers held until the test runs
// the clock. Installed a little earlier, since the clock runs until it is paused.
export async function holdClockAt(page, time) {
  await page.clock.install({ time: time - 5_000 });
  await page.clock.pauseAt(time);
}

// How long the splash shows, by the page's clock: 2.8 s at least, and 9 s when a step of the
// start never ends (the page's useSplashProgress).
export const SPLASH_MS = { least: 2_800, most: 9_000 };

// The splash holds back everything behind it and draws every frame until its time is up. On
// a running clock the page's time jumps that far instead of living it frame by frame; the
// splash ends at its next frame (or, with `least`, as soon as the start's steps are done) and
// leaves in under a second. The splash comes with the page's first render, so a page shown
// without it has seen it go.
export async function pastSplash(page, span = SPLASH_MS.least) {
  await page.locator('.app').first().waitFor({ state: 'attached' });
  const splash = page.locator('.app > .splash');
  if ((await splash.count()) > 0) await page.clock.fastForward(span);
  await splash.waitFor({ state: 'detached' });
}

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

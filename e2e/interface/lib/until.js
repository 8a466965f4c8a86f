// Polls from the test's side, on real time, so it works while Playwright's clock holds the
// page's timers still.
import { setTimeout as sleep } from 'node:timers/promises';

// What the page does in moments on a quiet machine can take seconds on a busy one; the
// test's own watchdog still bounds the whole test.
export async function until(probe, what, { timeoutMs = 15_000, intervalMs = 25 } = {}) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await probe();
    if (last) return last;
    if (Date.now() >= deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(intervalMs);
  }
}

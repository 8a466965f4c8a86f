// For what must not happen: a wait until the page has done everything it does in answer to
// what came before, instead of a pause that a busy machine can outrun. The page is quiet when
// none of its requests is on its way and, over a few turns of its event loop in a row,
// neither its document nor the fake shell's call log changes. Its timers are not waited
// for: a test of what the page does later runs Playwright's clock.
import { until } from './until.js';

const traffic = new WeakMap();

// Counts the page's requests from the moment it is made; the harness calls it for each page.
export function watchRequests(page) {
  const seen = { started: 0, open: new Set() };
  traffic.set(page, seen);
  page.on('request', (request) => {
    seen.started += 1;
    seen.open.add(request);
  });
  for (const end of ['requestfinished', 'requestfailed']) page.on(end, (request) => seen.open.delete(request));
}

// Resolves once `turns` macrotasks in a row pass without a change to the document or to the
// call log. A message channel, not a timer: Playwright's clock may hold the page's timers.
function stillFor(turns) {
  return new Promise((resolve) => {
    let changed = false;
    const observer = new MutationObserver(() => {
      changed = true;
    });
    observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
    const calls = () => window.__FAKE_SHELL__?.calls.length ?? 0;
    let seen = calls();
    let still = 0;
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      const now = calls();
      still = changed || now !== seen ? 0 : still + 1;
      changed = false;
      seen = now;
      if (still < turns) {
        channel.port2.postMessage(null);
        return;
      }
      observer.disconnect();
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

export async function quiet(page, { turns = 5 } = {}) {
  const seen = traffic.get(page);
  if (!seen) throw new Error('quiet() needs a page of the harness');
  const openRequests = () => [...seen.open].map((r) => `${r.method()} ${r.url()}`);
  // Twice in a row, with no request begun in between: an answer that arrived just before the
  // first look may still have been on its way into the page.
  let calm = 0;
  while (calm < 2) {
    await until(() => seen.open.size === 0, () => `the page's requests to end (${openRequests().join(', ')})`);
    const started = seen.started;
    await page.evaluate(stillFor, turns);
    calm = seen.started === started && seen.open.size === 0 ? calm + 1 : 0;
  }
}

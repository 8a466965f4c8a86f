// For what must not happen: a wait until the page has done everything it does in answer to
// what came before, instead of a pause that a busy machine can outrun. The page is quiet when
// none of its requests is on its way and, over a few turns of its event loop in a row,
// neither its document nor the fake shell's call log changes. Its timers are not waited
// for: a test of what the page does later runs Playwright's clock.
import { setTimeout as sleep } from 'node:timers/promises';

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

// Answers null once `turns` macrotasks in a row pass without a change to the document or to
// the call log, or what changed last when that has not happened within `most` turns. A
// message channel, not a timer, and turns, not time: Playwright's clock may hold the page's
// timers and stands in for its Date and performance.
function stillFor([turns, most]) {
  return new Promise((resolve) => {
    let changes = [];
    const observer = new MutationObserver((records) => {
      changes = records;
    });
    observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
    const calls = () => window.__FAKE_SHELL__?.calls.length ?? 0;
    let seen = calls();
    let still = 0;
    let left = most;
    const channel = new MessageChannel();
    const end = (answer) => {
      observer.disconnect();
      channel.port1.close();
      resolve(answer);
    };
    channel.port1.onmessage = () => {
      const now = calls();
      const changed = changes.length > 0 || now !== seen;
      const last = changes.map((r) => `${r.type} ${r.attributeName ?? ''} on ${r.target.nodeName}.${r.target.className ?? ''}`);
      still = changed ? 0 : still + 1;
      changes = [];
      seen = now;
      left -= 1;
      if (still >= turns) end(null);
      else if (left <= 0) end({ calls: now, last: last.slice(0, 5) });
      else channel.port2.postMessage(null);
    };
    channel.port2.postMessage(null);
  });
}

export async function quiet(page, { turns = 5, timeoutMs = 15_000 } = {}) {
  const seen = traffic.get(page);
  if (!seen) throw new Error('quiet() needs a page of the harness');
  const deadline = Date.now() + timeoutMs;
  let last = 'nothing yet';
  // Twice in a row, with no request begun in between: an answer that arrived just before the
  // first look may still have been on its way into the page.
  let calm = 0;
  while (calm < 2) {
    if (Date.now() > deadline) throw new Error(`the page did not go quiet within ${timeoutMs} ms: ${last}`);
    if (seen.open.size > 0) {
      last = `requests on their way: ${[...seen.open].map((r) => `${r.method()} ${r.url()}`).join(', ')}`;
      await sleep(25);
      continue;
    }
    const started = seen.started;
    const busy = await page.evaluate(stillFor, [turns, 1_000]);
    if (busy) last = `it kept changing, last: ${busy.last.join('; ') || `the call log (${busy.calls} calls)`}`;
    calm = !busy && seen.started === started && seen.open.size === 0 ? calm + 1 : 0;
  }
}

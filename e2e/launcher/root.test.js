import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { waitFor } from '../lib/wait.js';

// What the start asks of the studio once the gate shows: the sign-in choices (the page's own
// request) and the website's games.
const START_REQUESTS = ['/api/auth/providers', '/games.js'];

describe('the interface root in the launcher', () => {
  const launcher = useLauncher('root');

  launcher.test('a first start with no session reaches the sign-in layout with no policy violation', async (session) => {
    await waitFor(() => session.executeSync("return document.querySelector('.app.gate-app > .gate') !== null"),
      { timeoutMs: 15_000, what: 'the sign-in gate' });
    // The start's requests go out just after; one the policy refused would never reach the
    // studio but leave a violation behind.
    await waitFor(async () => {
      const reached = new Set((await launcher.studio.log()).map((entry) => entry.path));
      const violations = await session.executeSync('return window.__QM_CSP_VIOLATIONS__ ?? []');
      return violations.length > 0 || START_REQUESTS.every((path) => reached.has(path));
    }, { timeoutMs: 15_000, what: "the start's requests to reach the studio" });
    const shown = await session.executeSync(`return {
      gate: document.querySelectorAll('.app.gate-app > .gate .gate-panel form.auth-form').length,
      titleBar: document.querySelectorAll('.app.gate-app > header.titlebar').length,
      settingsFailed: document.querySelector('.settings-failed') !== null,
      violations: window.__QM_CSP_VIOLATIONS__ ?? null,
    }`);
    assert.deepEqual(shown, { gate: 1, titleBar: 1, settingsFailed: false, violations: [] });
  });
});

import assert from 'node:assert/strict';
import { describe } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { useLauncher } from '../lib/harness.js';
import { waitFor } from '../lib/wait.js';

describe('the interface root in the launcher', () => {
  const launcher = useLauncher('root');

  launcher.test('a first start with no session reaches the sign-in layout with no policy violation', async (session) => {
    await waitFor(() => session.executeSync("return document.querySelector('.app.gate-app > .gate') !== null"),
      { timeoutMs: 15_000, what: 'the sign-in gate' });
    // The start's requests to the API server (the website's address) go out just after.
    await sleep(1_000);
    const shown = await session.executeSync(`return {
      gate: document.querySelectorAll('.app.gate-app > .gate .gate-panel form.auth-form').length,
      titleBar: document.querySelectorAll('.app.gate-app > header.titlebar').length,
      settingsFailed: document.querySelector('.settings-failed') !== null,
      violations: window.__QM_CSP_VIOLATIONS__ ?? null,
    }`);
    assert.deepEqual(shown, { gate: 1, titleBar: 1, settingsFailed: false, violations: [] });
  });
});

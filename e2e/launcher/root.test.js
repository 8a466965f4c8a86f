import assert from 'node:assert/strict';
import { describe } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { useLauncher } from '../lib/harness.js';
import { waitFor } from '../lib/wait.js';

describe('the interface root in the launcher', () => {
  const launcher = useLauncher('root');

  launcher.test('a first start with no session reaches the sign-in layout with no policy violation', async (session) => {
    await waitFor(() => session.executeSync("return document.querySelector('.app.gate-app [data-screen=\"SignInGate\"]') !== null"),
      { timeoutMs: 15_000, what: 'the sign-in stand-in' });
    // The start's requests to the API server (the website's address) go out just after.
    await sleep(1_000);
    const shown = await session.executeSync(`return {
      screens: [...document.querySelectorAll('section.stand-in')].map((s) => s.dataset.screen),
      titleBar: document.querySelectorAll('.app.gate-app > header.titlebar').length,
      settingsFailed: document.querySelector('.settings-failed') !== null,
      violations: window.__QM_CSP_VIOLATIONS__ ?? null,
    }`);
    assert.deepEqual(shown, { screens: ['SignInGate'], titleBar: 1, settingsFailed: false, violations: [] });
  });
});

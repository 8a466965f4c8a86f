import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { PLAYER, signInAtGate } from '../lib/page_session.js';
import { waitFor } from '../lib/wait.js';

// The studio's demo player.

describe('the sign-in gate in the launcher', () => {
  const launcher = useLauncher('gate');

  launcher.test('the player signs in from the gate and reaches the application, the session kept', async (session) => {
    await waitFor(() => session.executeSync("return document.querySelector('.gate #sign-login') !== null"),
      { timeoutMs: 15_000, what: 'the sign-in form' });
    // The panel has no border, so any height it keeps from its content is a scroll bar: the
    // language corner pulled into the padding once gave it a sideways one here.
    const bars = await session.executeSync(
      "const p = document.querySelector('.gate-panel'); return { sideways: p.offsetHeight - p.clientHeight }");
    assert.deepEqual(bars, { sideways: 0 });
    await signInAtGate(session, PLAYER);
    await waitFor(() => session.executeSync("return document.querySelector('.app:not(.gate-app) main.content') !== null"),
      { timeoutMs: 15_000, what: 'the application' });
    const shown = await session.executeSync(`return {
      name: document.querySelector('header.titlebar .title-user .title-name')?.textContent ?? null,
      kept: JSON.parse(localStorage.getItem('qvx.session.v2') ?? 'null')?.user?.username ?? null,
      violations: window.__QM_CSP_VIOLATIONS__ ?? null,
    }`);
    assert.deepEqual(shown, { name: 'Demo Player', kept: 'player', violations: [] });
    const asked = (await launcher.studio.log()).filter((e) => e.method === 'POST' && e.path === '/api/auth/login');
    assert.deepEqual(asked.map((e) => e.status), [200]);
  });
});

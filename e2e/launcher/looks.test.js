// The style sheet in the real window: the default and festive themes, the narrow window's
// padding and Arabic mirroring, with a screenshot of each kept under e2e/artifacts/looks/.
// The player's session is kept from a sign-in on the first start.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { PLAYER, storePageSession } from '../lib/page_session.js';
import { waitFor } from '../lib/wait.js';

const ARTIFACTS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'artifacts', 'looks');


// Signs the player in from the page, as the sign-in gate would, keeps that session with the
// season and the language for the next start, and starts the page again with them.
async function restartWith(session, { season, lang }) {
  if (!(await session.call(() => localStorage.getItem('qvx.session.v2')))) await storePageSession(session, PLAYER);
  await session.call((season, lang) => {
    localStorage.setItem('qm-season', season);
    localStorage.setItem('qm-xmas-snow', 'off');
    localStorage.setItem('qm-lang', lang);
  }, season, lang);
  await session.command('POST', '/refresh', {});
  await waitFor(() => session.executeSync("return document.querySelector('.app > .rail') !== null && document.querySelector('.splash') === null"),
    { timeoutMs: 30_000, what: 'the application past the splash' });
}

// What the sheet computes in this engine, read in one go.
function computed() {
  const root = getComputedStyle(document.documentElement);
  const rail = document.querySelector('.rail').getBoundingClientRect();
  // A colour mixed by the sheet and a logical inset, each as this engine computes it.
  const probe = document.createElement('i');
  probe.style.cssText = 'display:block;margin-inline-start:7px;color:color-mix(in srgb, #ffffff 50%, #000000)';
  document.querySelector('.content').append(probe);
  const probed = { left: getComputedStyle(probe).marginLeft, right: getComputedStyle(probe).marginRight, mixed: getComputedStyle(probe).color };
  probe.remove();
  return {
    ink: root.getPropertyValue('--ink').trim(),
    rail: root.getPropertyValue('--rail').trim(),
    pad: root.getPropertyValue('--pad').trim(),
    railLeft: Math.round(rail.left),
    railRight: Math.round(window.innerWidth - rail.right),
    probed,
    violations: window.__QM_CSP_VIOLATIONS__ ?? null,
  };
}

async function shot(session, name) {
  mkdirSync(ARTIFACTS, { recursive: true });
  writeFileSync(path.join(ARTIFACTS, `window-${name}.png`), await session.screenshot(20_000));
}

describe('the style sheet in the launcher', () => {
  const launcher = useLauncher('looks');

  launcher.test('default and festive themes, 1,180px padding, Arabic mirroring', async (session) => {
    await restartWith(session, { season: 'off', lang: 'en' });
    let seen = await session.call(computed);
    assert.equal(seen.ink, '#070f19');
    assert.match(seen.rail, /^linear-gradient\(180deg/);
    assert.equal(seen.pad, '40px');
    assert.equal(seen.railLeft, 0);
    assert.deepEqual(seen.probed, { left: '7px', right: '0px', mixed: seen.probed.mixed });
    assert.match(seen.probed.mixed, /^(rgb\(128, 128, 128\)|rgb\(127, 127, 127\)|color\(srgb 0\.5 0\.5 0\.5\))$/);
    assert.deepEqual(seen.violations, []);
    await shot(session, 'default');

    // The window a little narrower: the range query takes the smaller padding.
    const rect = await session.windowRect();
    await session.setWindowRect({ ...rect, width: 1180 + (rect.width - (await session.executeSync('return window.innerWidth'))) });
    await waitFor(() => session.executeSync('return window.innerWidth <= 1180'), { timeoutMs: 10_000, what: 'the narrower window' });
    assert.equal((await session.call(computed)).pad, '28px');
    await shot(session, 'narrow');
    await session.setWindowRect(rect);

    await restartWith(session, { season: 'on', lang: 'en' });
    seen = await session.call(computed);
    assert.equal(seen.ink, '#0a2418');
    assert.match(seen.rail, /^linear-gradient\(90deg/);
    assert.deepEqual(seen.violations, []);
    await shot(session, 'festive');

    await restartWith(session, { season: 'off', lang: 'ar' });
    seen = await session.call(computed);
    assert.equal(seen.railRight, 0, 'the rail at the right edge');
    assert.deepEqual(seen.probed, { left: '0px', right: '7px', mixed: seen.probed.mixed }, 'a logical inset mirrors');
    assert.deepEqual(seen.violations, []);
    await shot(session, 'ar');
  }, { timeoutMs: 150_000 });
});

import assert from 'node:assert/strict';
import { after, before, describe } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { waitFor } from '../lib/wait.js';
import { startWitnessServer } from '../lib/witness_server.js';

const DIRECTIVES = [
  'default-src', 'script-src', 'style-src', 'img-src', 'connect-src',
  'font-src', 'object-src', 'base-uri', 'form-action', 'frame-ancestors',
];

function violations(session) {
  return session.executeSync('return window.__QM_CSP_VIOLATIONS__ ?? null');
}

// Each attempt is something the page's policy must stop. It runs in the page with the
// witness server's address; `effect` reads there whether the attempt got through; `directive`
// and `blocked` (from the witness address and the page address) are what the browser must
// report. `reached` names a witness server path that must see no request.
const REFUSED = [
  {
    why: 'an inline script block (no listed hash belongs to an inline script)',
    directive: 'script-src-elem',
    blocked: () => 'inline',
    attempt: () => {
      const script = document.createElement('script');
      script.textContent = 'window.__e2e_inline_ran = true;';
      document.body.appendChild(script);
    },
    effect: () => window.__e2e_inline_ran === true,
  },
  {
    why: 'an inline event handler',
    directive: 'script-src-attr',
    blocked: () => 'inline',
    attempt: () => {
      const button = document.createElement('button');
      button.setAttribute('onclick', 'window.__e2e_handler_ran = true');
      document.body.appendChild(button);
      button.click();
      button.remove();
    },
    effect: () => window.__e2e_handler_ran === true,
  },
  {
    why: 'eval of a string',
    directive: 'script-src',
    blocked: () => 'eval',
    attempt: () => {
      try {
        window.eval('window.__e2e_eval_ran = true');
      } catch {
        // refused: what counts is that it did not run
      }
    },
    effect: () => window.__e2e_eval_ran === true,
  },
  {
    why: 'a script from another origin',
    directive: 'script-src-elem',
    blocked: (witness) => `${witness}/script.js`,
    reached: '/script.js',
    attempt: async (witness) => {
      const script = document.createElement('script');
      script.src = `${witness}/script.js`;
      const settled = new Promise((resolve) => { script.onload = script.onerror = resolve; });
      document.head.appendChild(script);
      await settled;
    },
    effect: () => false,
  },
  {
    why: 'a fetch to a foreign origin',
    directive: 'connect-src',
    blocked: () => 'https://example.invalid/',
    attempt: async () => {
      try {
        await fetch('https://example.invalid/');
        window.__e2e_fetch_answered = true;
      } catch {
        // refused before any request
      }
    },
    effect: () => window.__e2e_fetch_answered === true,
  },
  {
    why: 'a fetch to a server on this machine that is not the API server',
    directive: 'connect-src',
    blocked: (witness) => `${witness}/connect`,
    reached: '/connect',
    attempt: async (witness) => {
      try {
        window.__e2e_local_answer = await (await fetch(`${witness}/connect`)).text();
      } catch {
        // refused before any request
      }
    },
    effect: () => window.__e2e_local_answer !== undefined,
  },
  // Last: if a form were submitted, the page would be gone.
  {
    why: 'a form submission',
    directive: 'form-action',
    blocked: (witness, page) => new URL('/index.html', page).href,
    attempt: () => {
      window.__e2e_page_kept = true;
      const form = document.createElement('form');
      form.action = '/index.html';
      form.method = 'get';
      form.innerHTML = '<input name="submitted" value="1">';
      document.body.appendChild(form);
      form.submit();
    },
    effect: () => window.__e2e_page_kept !== true || location.search !== '',
  },
];

describe('the page, its content security policy and where it may go', () => {
  const launcher = useLauncher('page');
  let witness;
  before(async () => { witness = await startWitnessServer(); });
  after(() => witness?.close());

  launcher.test('the interface loads with its scripts and style sheet and no policy violation', async (session) => {
    // The interface renders into #root; that only happens if its module script ran.
    await waitFor(() => session.executeSync("return document.getElementById('root')?.childElementCount > 0"),
      { timeoutMs: 15_000, what: 'the interface to render into #root' });
    assert.equal(await session.title(), 'Quillmarsh Launcher');
    const page = await session.executeSync(`return {
      scripts: [...document.scripts].map((s) => ({ src: new URL(s.src, location.href).pathname, type: s.type })),
      sheets: [...document.styleSheets].map((s) => ({ href: s.href && new URL(s.href).pathname, rules: s.cssRules.length })),
    }`);
    assert.ok(page.scripts.some((s) => /^\/assets\/index-[\w-]{8}\.js$/.test(s.src) && s.type === 'module'),
      `the main module script: ${JSON.stringify(page.scripts)}`);
    assert.ok(page.sheets.some((s) => /^\/assets\/index-[\w-]{8}\.css$/.test(s.href) && s.rules > 0),
      `the style sheet with its rules: ${JSON.stringify(page.sheets)}`);
    assert.deepEqual(await violations(session), []);
  });

  launcher.test('the body is dark #151129', async (session) => {
    assert.equal(await session.executeSync('return getComputedStyle(document.body).backgroundColor'), 'rgb(21, 17, 41)');
  });

  launcher.test('assets are served with their content types and the page with its policy', async (session) => {
    const served = await session.call(async () => {
      const paths = ['/index.html',
        ...[...document.scripts].map((s) => new URL(s.src).pathname),
        ...[...document.styleSheets].map((s) => new URL(s.href).pathname)];
      const answers = [];
      for (const path of paths) {
        const response = await fetch(path);
        const digest = await crypto.subtle.digest('SHA-256', await response.arrayBuffer());
        answers.push({
          path,
          status: response.status,
          type: response.headers.get('content-type'),
          policy: response.headers.get('content-security-policy'),
          hash: `'sha256-${btoa(String.fromCharCode(...new Uint8Array(digest)))}'`,
        });
      }
      return answers;
    });
    const want = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
    for (const { path, status, type } of served) {
      assert.equal(status, 200, path);
      const ext = path.slice(path.lastIndexOf('.'));
      assert.equal(type?.split(';')[0].trim(), want[ext], `content type of ${path}`);
    }
    const policy = served.find((a) => a.path === '/index.html').policy;
    assert.ok(policy, 'the page is served with a Content-Security-Policy header');
    const directives = policy.split('; ').map((d) => d.split(' '));
    assert.deepEqual(directives.map(([name]) => name), DIRECTIVES);
    const scriptSrc = directives.find(([name]) => name === 'script-src').slice(1);
    assert.equal(scriptSrc[0], "'self'");
    for (const hash of scriptSrc.slice(1)) assert.match(hash, /^'sha256-[A-Za-z0-9+/]{43}='$/);
    for (const script of served.filter((a) => a.path.endsWith('.js'))) {
      assert.ok(scriptSrc.includes(script.hash), `the hash of ${script.path} (${script.hash}) is in script-src`);
    }
    assert.deepEqual(scriptSrc.slice(1), [...scriptSrc.slice(1)].sort(), 'hashes in ASCII order');
    assert.ok(!scriptSrc.includes("'unsafe-inline'") && !scriptSrc.includes("'unsafe-eval'"), policy);
  });

  launcher.test('a picture from an http address loads', async (session) => {
    const size = await session.call(async (url) => {
      const picture = new Image();
      const settled = new Promise((resolve) => { picture.onload = picture.onerror = resolve; });
      picture.src = url;
      await settled;
      return { width: picture.naturalWidth, height: picture.naturalHeight };
    }, `${witness.base}/cover.png`);
    assert.deepEqual(size, { width: 1, height: 1 });
    assert.ok(witness.paths().includes('/cover.png'));
    assert.deepEqual(await violations(session), []);
  });

  for (const { why, directive, blocked, reached, attempt, effect } of REFUSED) {
    launcher.test(`the policy refuses ${why}`, async (session) => {
      const before = (await violations(session)).length;
      const expected = blocked(witness.base, await session.url());
      await session.call(attempt, witness.base);
      const recorded = await waitFor(async () => {
        const list = (await violations(session)).slice(before);
        return list.length > 0 && list;
      }, { timeoutMs: 5_000, what: `a ${directive} violation` });
      assert.equal(await session.call(effect), false, 'the refused code had no effect');
      assert.ok(recorded.some((v) => v.directive === directive && v.blockedURI === expected),
        `expected ${directive} blocking ${expected}, recorded ${JSON.stringify(recorded)}`);
      if (reached) assert.ok(!witness.paths().includes(reached), `no request reached ${reached}`);
    });
  }

  launcher.test('window.open opens nothing', async (session) => {
    assert.equal(await session.executeSync("return window.open('https://example.invalid/') === null"), true);
    assert.equal(await session.executeSync("return window.open('/index.html') === null"), true);
  });

  // Last in the group: if the navigation went through, the page would be gone.
  launcher.test('the page cannot navigate to another origin', async (session) => {
    const start = await session.url();
    const target = `${witness.base}/elsewhere`;
    const logStart = launcher.driver.handle.log.text.length;
    await session.executeSync(`window.__e2e_page_kept = true; location.href = '${target}'`);
    // A refused navigation leaves the page as it was; the automation build says so on its
    // output, which a navigation let through never gets.
    await waitFor(() => launcher.driver.handle.log.text.slice(logStart).includes(`automation: refused a navigation to ${target}\n`),
      { timeoutMs: 15_000, what: 'the launcher to refuse the navigation' });
    assert.equal(await session.url(), start, 'the page stayed');
    assert.equal(await session.executeSync('return window.__e2e_page_kept'), true);
    assert.ok(!witness.paths().includes('/elsewhere'), 'no request reached the other origin');
  });
});

// A language chosen earlier applies when the page starts: the page's loader takes the pack
// from the launcher's own scheme under the page's policy and lays the page out for it.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { waitFor } from '../lib/wait.js';

const PACKS_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'web', 'src', 'i18n', 'packs');

// `locale` is the language's formatting locale: Arabic keeps its conventions but writes
// Latin digits.
const LANGUAGES = [
  { code: 'ar', dir: 'rtl', locale: 'ar-u-nu-latn' },
  { code: 'ja', dir: 'ltr', locale: 'ja' },
];

// In the page: where the main script's loader finds the pack, and what importing it there
// as a module gives.
async function packAsLoaded(code) {
  const main = [...document.scripts].find((script) => script.type === 'module' && script.src);
  const source = await (await fetch(main.src)).text();
  const names = [...new Set(source.match(new RegExp(`\\b${code}-[A-Za-z0-9_-]{8}\\.js`, 'g')) ?? [])];
  if (names.length !== 1) return { names };
  const url = new URL(`./${names[0]}`, main.src);
  const module = await import(url.href);
  return { names, url: url.href, keys: Object.keys(module.default ?? {}).length };
}

describe('language packs in the launcher', () => {
  const launcher = useLauncher('languages');

  for (const { code, dir, locale } of LANGUAGES) {
    launcher.test(`with qm-lang set to ${code} the page starts in it`, async (session, t) => {
      if (!existsSync(path.join(PACKS_DIR, `${code}.ts`))) {
        t.skip(`there is no ${code} pack`);
        return;
      }
      await session.executeSync("localStorage.setItem('qm-lang', arguments[0])", [code]);
      await session.command('POST', '/refresh', {});
      // A pack that fails to load leaves the page in English, so the code on the root
      // means the loader got the pack.
      await waitFor(() => session.executeSync("return document.readyState === 'complete' && document.documentElement.lang", []).then((lang) => lang === code),
        { timeoutMs: 15_000, what: `the page to apply ${code}` });

      const pack = await session.call(packAsLoaded, code);
      const origin = await session.executeSync('return location.origin');
      assert.equal(pack.names.length, 1, `the main script names one ${code} pack: ${JSON.stringify(pack.names)}`);
      assert.ok(pack.url.startsWith(`${origin}/assets/`), `the pack comes from the app's own scheme (${origin}): ${pack.url}`);
      assert.ok(pack.keys >= 300, `the pack imports as a module with its catalogue (${pack.keys} keys)`);

      const page = await session.call((locale) => ({
        dir: document.documentElement.getAttribute('dir'),
        direction: getComputedStyle(document.documentElement).direction,
        number: new Intl.NumberFormat(locale).format(1234567.5),
        violations: window.__QM_CSP_VIOLATIONS__ ?? null,
      }), locale);
      assert.equal(page.dir, dir);
      assert.equal(page.direction, dir);
      const digits = page.number.match(/\p{Nd}/gu).join('');
      assert.equal(digits, '12345675', `${page.number} is written in Latin digits`);
      assert.deepEqual(page.violations, []);
    });
  }
});

// What the build leaves in dist/, which the launcher embeds whole: the page, its one main
// script and style sheet, and one script per language pack, with no pack inside the main script.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';

import { builtCatalogue, packCodes, packFilePattern } from '../lib/packs.js';
import { DIST_DIR } from '../lib/paths.js';

function filesUnder(folder) {
  return readdirSync(folder, { recursive: true })
    .filter((name) => statSync(path.join(folder, name)).isFile())
    .sort();
}

function referenced(html, pattern) {
  return [...html.matchAll(pattern)].map((match) => match[1].replace(/^\//, ''));
}

describe('the built interface', () => {
  const codes = packCodes();
  const html = readFileSync(path.join(DIST_DIR, 'index.html'), 'utf8');
  const scripts = referenced(html, /<script\b[^>]*\bsrc="([^"]+)"/g);
  const sheets = referenced(html, /<link\b[^>]*\brel="stylesheet"[^>]*\bhref="([^"]+)"/g);

  it('holds exactly index.html, one main script, one style sheet and one script per pack', () => {
    assert.ok(codes.length > 0, 'the pack sources are found');
    assert.equal(scripts.length, 1, `the page loads one script: ${scripts}`);
    assert.match(html, /<script type="module"[^>]*\bsrc="\/assets\/index-[A-Za-z0-9_-]{8}\.js"/, 'the main script is a module');
    assert.equal(sheets.length, 1, `the page links one style sheet: ${sheets}`);

    const files = filesUnder(DIST_DIR);
    const packFiles = codes.map((code) => {
      const matches = files.filter((file) => path.dirname(file) === 'assets' && packFilePattern(code).test(path.basename(file)));
      assert.equal(matches.length, 1, `one script for the ${code} pack, named by its code: ${files.join(', ')}`);
      return matches[0];
    });
    assert.deepEqual(files, ['index.html', ...scripts, ...sheets, ...packFiles].sort());
  });

  it('keeps every pack out of the main script: none of its texts, no import at start', async () => {
    const main = readFileSync(path.join(DIST_DIR, scripts[0]), 'utf8');
    // A pack imported statically as well may land in a script of its own that the main
    // script then loads at start.
    const staticImports = [...main.matchAll(/\bimport\s*(?:[\w$*{},\s]+?\s*from\s*)?["'`]([^"'`]+)["'`]/g)].map((m) => m[1]);
    assert.deepEqual(staticImports, [], 'the main script imports nothing when it starts');
    for (const code of codes) {
      const { source, catalogue } = await builtCatalogue(code);
      // The longest text as the build writes it, so its absence from the main script is
      // not a matter of how the two scripts encode it.
      const sample = Object.values(catalogue)
        .filter((text) => source.includes(text))
        .reduce((longest, text) => (text.length > longest.length ? text : longest), '');
      assert.ok(sample.length >= 20, `a ${code} sample long enough to mean something: "${sample}"`);
      assert.ok(!main.includes(sample), `the main script holds the ${code} text "${sample}"`);
    }
  });
});

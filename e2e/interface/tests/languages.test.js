// The language packs in a browser: the test-only page lists every text of the active
// language, and the tests switch it through setLanguage, as the settings page will.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { describe } from 'node:test';

import { useChromium } from '../lib/harness.js';
import { builtCatalogue, packCodes, packFilePattern } from '../lib/packs.js';
import { ARTIFACTS_DIR } from '../lib/paths.js';

const SCREENSHOTS = path.join(ARTIFACTS_DIR, 'interface-languages');
const RIGHT_TO_LEFT = new Set(['ar']);

// The packs whose script Latin fonts lack, and the one face the style sheet names for each:
// Chinese, Japanese and Korean each get their own CJK face, chosen by the page's lang. Script
// extensions take in the marks a script shares with others (dandas, CJK punctuation).
const SCRIPTS = [
  { code: 'si', letters: /[\p{scx=Sinhala}\u200c\u200d]/u, face: 'Noto Sans Sinhala' },
  { code: 'ta', letters: /\p{scx=Tamil}/u, face: 'Noto Sans Tamil' },
  { code: 'hi', letters: /[\p{scx=Devanagari}\u200c\u200d]/u, face: 'Noto Sans Devanagari' },
  { code: 'ar', letters: /[\p{scx=Arabic}\u200c\u200d]/u, face: 'Noto Sans Arabic' },
  { code: 'ja', letters: /[\p{scx=Han}\p{scx=Hiragana}\p{scx=Katakana}]/u, face: 'Noto Sans CJK JP' },
  { code: 'zh-CN', letters: /\p{scx=Han}/u, face: 'Noto Sans CJK SC' },
  { code: 'ko', letters: /\p{scx=Hangul}/u, face: 'Noto Sans CJK KR' },
];

// The faces that drew any glyph of the node the selector finds.
async function drawnFaces(cdp, selector) {
  const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
  const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
  const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
  return fonts.filter((font) => font.glyphCount > 0).map((font) => font.familyName);
}

async function fontSession(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('DOM.enable');
  await cdp.send('CSS.enable');
  return cdp;
}

function screenshotPath(name) {
  mkdirSync(SCREENSHOTS, { recursive: true });
  return path.join(SCREENSHOTS, `${name}.png`);
}

async function loadCatalogues(codes) {
  return new Map(await Promise.all(codes.map(async (code) => [code, (await builtCatalogue(code)).catalogue])));
}

// Counts every pack script the page requests, by code.
function countPackRequests(page, codes) {
  const counts = new Map(codes.map((code) => [code, 0]));
  page.on('request', (request) => {
    const name = path.posix.basename(new URL(request.url()).pathname);
    for (const code of codes) if (packFilePattern(code).test(name)) counts.set(code, counts.get(code) + 1);
  });
  return counts;
}

async function openListPage(open, page) {
  await open('/test/languages.html');
  await page.waitForFunction(() => window.languagesUnderTest !== undefined);
}

function choose(page, code) {
  return page.evaluate((code) => window.languagesUnderTest.setLanguage(code), code);
}

function listedRows(page) {
  return page.$$eval('#texts > div', (rows) =>
    rows.map((row) => ({ key: row.dataset.key, count: row.dataset.count, text: row.querySelector('dd').textContent })));
}

// How the language writes a count: its own grouping, and Latin digits in Arabic too.
async function formattedCounts(page, code, counts) {
  const locale = code === 'ar' ? 'ar-u-nu-latn' : code;
  return page.evaluate(([locale, counts]) => counts.map((n) => new Intl.NumberFormat(locale).format(n)), [locale, counts]);
}

describe('language packs in Chromium', () => {
  const group = useChromium('languages');

  // Every pack chosen twice and listed whole, with a full-page screenshot of each: 15 to 20 s
  // on a quiet machine, up to 26 s beside the other files on one loaded to three times its cores.
  group.test('each pack is fetched once, lists all its texts and sets lang and dir', async ({ page, open }) => {
    const codes = packCodes();
    const catalogues = await loadCatalogues(codes);
    const requests = countPackRequests(page, codes);
    await openListPage(open, page);
    assert.deepEqual(Object.fromEntries(requests), Object.fromEntries(codes.map((code) => [code, 0])), 'no pack before one is chosen');

    // Every pack, then every pack again in the other order: the second choice loads nothing.
    for (const [round, order] of [['first', codes], ['again', [...codes].reverse()]]) {
      for (const code of order) {
        await choose(page, code);
        assert.equal(requests.get(code), 1, `${code} chosen ${round}: its pack was fetched once`);

        const root = await page.evaluate(() => ({
          lang: document.documentElement.getAttribute('lang'),
          dir: document.documentElement.getAttribute('dir'),
          direction: getComputedStyle(document.documentElement).direction,
          listDirection: getComputedStyle(document.getElementById('texts')).direction,
        }));
        const direction = RIGHT_TO_LEFT.has(code) ? 'rtl' : 'ltr';
        assert.deepEqual(root, { lang: code, dir: direction, direction, listDirection: direction }, `${code} chosen ${round}`);
        if (round !== 'first') continue;

        const rows = new Map((await listedRows(page)).map((row) => [row.key, row]));
        const counts = [...new Set([...rows.values()].filter((row) => row.count !== undefined).map((row) => Number(row.count)))];
        const written = await formattedCounts(page, code, counts);
        const formatted = new Map(counts.map((n, i) => [n, written[i]]));
        for (const [key, text] of Object.entries(catalogues.get(code))) {
          const row = rows.get(key);
          assert.ok(row, `${code}: the page lists ${key}`);
          const expected = row.count === undefined ? text : text.replaceAll('{count}', formatted.get(Number(row.count)));
          assert.equal(row.text, expected, `${code}: ${key}`);
        }
        await page.screenshot({ path: screenshotPath(`list-${code}`), fullPage: true });
      }
    }
    assert.deepEqual([...requests].filter(([, n]) => n !== 1), [], 'every pack fetched exactly once');
    // Every pack in turn, with a picture of each: up to 59 s.
  }, { timeoutMs: 180_000 });

  group.test('each pack in a non-Latin script is drawn with the Noto Sans face of that script', async ({ page, context, open }) => {
    const codes = packCodes();
    const present = SCRIPTS.filter(({ code }) => codes.includes(code));
    const catalogues = await loadCatalogues(present.map(({ code }) => code));
    await openListPage(open, page);
    const cdp = await fontSession(context, page);

    const faults = [];
    for (const { code, letters, face } of present) {
      await choose(page, code);
      // The pack's text with the most letters of its script, cut down to those letters, so
      // that every glyph drawn for it must come from a face of that script.
      const sample = Object.values(catalogues.get(code))
        .map((text) => [...text].filter((c) => letters.test(c)).join(''))
        .reduce((longest, text) => (text.length > longest.length ? text : longest), '');
      assert.ok(sample.length >= 10, `${code}: a sample of its script: "${sample}"`);
      await page.evaluate((sample) => {
        document.getElementById('script-sample')?.remove();
        const shown = document.createElement('p');
        shown.id = 'script-sample';
        shown.style.fontSize = '32px';
        shown.style.overflowWrap = 'anywhere';
        shown.textContent = sample;
        document.querySelector('main').prepend(shown);
        return document.fonts.ready.then(() => new Promise((resolve) => requestAnimationFrame(resolve)));
      }, sample);

      const drawn = await drawnFaces(cdp, '#script-sample');
      if (drawn.length === 0 || drawn.some((family) => family !== face)) {
        faults.push(`${code}: "${sample}" drawn with ${JSON.stringify(drawn)}, not ${face} alone`);
      }
      await page.screenshot({ path: screenshotPath(`script-${code}`) });
    }
    assert.deepEqual(faults, [], 'every glyph of each sample comes from the Noto Sans face of its script');
  });

  group.test('English text is drawn in Noto Sans and the festive greeting\'s tree in the colour emoji face', async ({ page, context, open }) => {
    await openListPage(open, page);
    await choose(page, 'en');
    await page.evaluate(() => document.fonts.ready);
    const cdp = await fontSession(context, page);
    assert.deepEqual(await drawnFaces(cdp, '#texts > div[data-key="fest.merry"] dd'), ['Noto Sans', 'Noto Color Emoji']);
  });
});

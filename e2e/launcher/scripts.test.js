// Other scripts in the real window, against the stand-in studio: in Arabic the drawn covers
// keep their titles and the studio's English texts and the disk's paths keep their own
// direction; in every language with a face of its own, Latin words keep the Latin face's
// spaces. Each step leaves a screenshot in artifacts/scripts--*.png.
import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { PLAYER, storePageSession } from '../lib/page_session.js';
import { waitFor } from '../lib/wait.js';

const shown = (session, script, timeoutMs = 15_000) => waitFor(() => session.executeSync(script), { timeoutMs, what: script });

// Starts the page again in a language, signed in, out of season, past the splash.
async function restartIn(session, lang) {
  if (!(await session.call(() => localStorage.getItem('qvx.session.v2')))) await storePageSession(session, PLAYER);
  await session.call((code) => {
    localStorage.setItem('qm-season', 'off');
    localStorage.setItem('qm-lang', code);
  }, lang);
  await session.command('POST', '/refresh', {});
  await waitFor(() => session.executeSync(`return document.documentElement.lang === arguments[0]
      && document.querySelector('.app > .rail') !== null && document.querySelector('.splash') === null`, [lang]),
    { timeoutMs: 30_000, what: `the application in ${lang} past the splash` });
}

// Clicks the first element that matches; false when none does.
const clickFirst = (session, selector) =>
  session.executeSync('const el = document.querySelector(arguments[0]); el?.click(); return el !== null;', [selector]);

// In the page: each drawn cover under `selector` whose title text starts left of its picture.
function coversLosingTitles(selector) {
  return [...document.querySelectorAll(`${selector} .cover svg`)]
    .map((svg) => {
      const text = svg.querySelector('text');
      if (!text) return null;
      const box = svg.getBoundingClientRect();
      const drawn = text.getBoundingClientRect();
      return drawn.left < box.left - 0.5 ? `${svg.getAttribute('aria-label')}: ${Math.round(box.left - drawn.left)}px off` : null;
    })
    .filter(Boolean);
}

// In the page: how a piece of text inside `selector` is laid out. `words` are its words from
// left to right on the screen, `alone` the same for the same text by itself in an element of
// direction `dir` ("auto" takes it from the text), in the same face.
function layoutOf(selector, piece, dir) {
  const element = document.querySelector(selector);
  if (!element) return null;
  const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  const nodes = [];
  let all = '';
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    nodes.push({ node, at: all.length });
    all += node.data;
  }
  const start = all.indexOf(piece);
  if (start < 0) return { missing: all };
  const point = (index) => {
    const hit = nodes.findLast((n) => n.at <= index);
    return [hit.node, index - hit.at];
  };
  const order = (spans) => spans.sort((a, b) => a.x - b.x).map((s) => s.word);
  const words = [...piece.matchAll(/\S+/g)];
  const inPlace = words.map((m) => {
    const range = document.createRange();
    range.setStart(...point(start + m.index));
    range.setEnd(...point(start + m.index + m[0].length - 1));
    range.setEnd(range.endContainer, range.endOffset + 1);
    const r = range.getBoundingClientRect();
    return { word: m[0], x: r.left + r.width / 2 };
  });
  const probe = document.createElement('div');
  probe.dir = dir;
  probe.style.cssText = `position:fixed;top:0;left:0;width:max-content;white-space:pre;font:${getComputedStyle(element).font}`;
  probe.textContent = piece;
  document.body.append(probe);
  const alone = words.map((m) => {
    const range = document.createRange();
    range.setStart(probe.firstChild, m.index);
    range.setEnd(probe.firstChild, m.index + m[0].length);
    const r = range.getBoundingClientRect();
    return { word: m[0], x: r.left + r.width / 2 };
  });
  probe.remove();
  return { words: order(inPlace), alone: order(alone) };
}

// In the page: whether the full stop that ends an element's first paragraph stands right of
// the letter before it, as in English, rather than at the start of its line.
function fullStopFollows(selector) {
  const walker = document.createTreeWalker(document.querySelector(selector), NodeFilter.SHOW_TEXT);
  let text = walker.nextNode();
  while (text && !text.data.includes('.')) text = walker.nextNode();
  const paragraph = text.data.split('\n')[0];
  const at = paragraph.lastIndexOf('.');
  const box = (i) => {
    const range = document.createRange();
    range.setStart(text, i);
    range.setEnd(text, i + 1);
    return range.getBoundingClientRect();
  };
  return box(at).left >= box(at - 1).right - 1;
}

// In the page: the widths of an element's text and of its first space, to 0.1px, drawn in
// the element's own face at a whole pixel (a fractional start would round the boxes apart).
function latinWidths(selector) {
  const element = document.querySelector(selector);
  const probe = document.createElement('span');
  probe.style.cssText = `position:fixed;top:0;left:0;white-space:pre;font:${getComputedStyle(element).font}`;
  probe.textContent = element.textContent;
  document.body.append(probe);
  const text = probe.firstChild;
  const width = (from, to) => {
    const range = document.createRange();
    range.setStart(text, from);
    range.setEnd(text, to);
    return Math.round(range.getBoundingClientRect().width * 10) / 10;
  };
  const space = text.data.indexOf(' ');
  const widths = { title: text.data, whole: width(0, text.data.length), space: width(space, space + 1) };
  probe.remove();
  return widths;
}

describe('other scripts in the launcher', () => {
  const launcher = useLauncher('scripts');

  launcher.test('Arabic: the featured panel\'s status reads as it does alone beside the genre', async (session) => {
    await restartIn(session, 'ar');
    // The open featured panel: the genre, then the version and size in the page's words.
    await shown(session, "return document.querySelector('.blade.open .blade-meta') !== null");
    const meta = await session.executeSync("return document.querySelector('.blade.open .blade-meta').textContent");
    const status = meta.split(' · ').at(-1);
    await launcher.screenshot('ar featured panel');
    const seen = await session.call(layoutOf, '.blade.open .blade-meta', status, 'auto');
    assert.deepEqual(seen.words, seen.alone, `the panel's status "${status}" reads as it does alone`);
  });

  launcher.test('Arabic: a game\'s description and tagline keep their full stops at their ends', async (session) => {
    await restartIn(session, 'ar');
    await shown(session, "return document.querySelector('.store-catalog button.capsule') !== null");
    await clickFirst(session, '.store-catalog button.capsule');
    await shown(session, "return document.querySelector('.game-page .about-text') !== null");
    await session.executeSync("document.querySelector('.game-page .about').scrollIntoView({ block: 'center' })");
    await launcher.screenshot('ar store description');
    const stops = {};
    for (const [what, selector] of [['description', '.game-page .about-text'], ['tagline', '.game-hero .hero-tagline']]) {
      stops[what] = await session.call(fullStopFollows, selector);
    }
    assert.deepEqual(stops, { description: true, tagline: true }, 'each English sentence ends in its full stop, at its right');
  });

  launcher.test('Arabic: an install path reads from left to right', async (session) => {
    await restartIn(session, 'ar');
    await shown(session, "return document.querySelector('.store-catalog button.capsule') !== null");
    await clickFirst(session, '.store-catalog button.capsule');
    // Installed, the game's page in the library names its folder.
    await shown(session, "return document.querySelector('.game-page .deck-actions .button.primary') !== null");
    await clickFirst(session, '.game-page .deck-actions .button.primary');
    await shown(session, "return document.querySelector('.install-screen.phase-done') !== null", 60_000);
    await clickFirst(session, '.install-screen .button.ghost');
    await shown(session, "return document.querySelector('.install-screen') === null");
    await clickFirst(session, '.rail .rail-item:nth-of-type(2)');
    await shown(session, "return document.querySelector('.library-home button.capsule') !== null");
    await clickFirst(session, '.library-home button.capsule:not(.dim)');
    await shown(session, "return [...document.querySelectorAll('.library-game .facts dd')].some((dd) => dd.textContent.startsWith('/'))");
    await session.executeSync("document.querySelector('.library-game .facts').scrollIntoView({ block: 'center' })");
    await launcher.screenshot('ar install path');
    // The path's first slash, then its first letter, from the left.
    const seen = await session.executeSync(`
      const dd = [...document.querySelectorAll('.library-game .facts dd')].find((el) => el.textContent.startsWith('/'));
      const walker = document.createTreeWalker(dd, NodeFilter.SHOW_TEXT);
      const text = walker.nextNode();
      const at = (i) => { const r = document.createRange(); r.setStart(text, i); r.setEnd(text, i + 1); return r.getBoundingClientRect().left; };
      return { path: dd.textContent, slash: at(0), letter: at(1) };`);
    assert.ok(seen.slash < seen.letter, `the first slash of ${seen.path} stands at its left: ${seen.slash}, ${seen.letter}`);
  }, { timeoutMs: 90_000 });

  launcher.test('Arabic: drawn covers keep their titles inside them in the store, the library and the dock', async (session) => {
    await restartIn(session, 'ar');
    await shown(session, "return document.querySelectorAll('.store-catalog .cover svg text').length > 0");
    await session.executeSync("document.querySelector('.store-catalog').scrollIntoView({ block: 'center' })");
    await launcher.screenshot('ar covers store');
    const lost = { store: await session.call(coversLosingTitles, '.store-catalog') };

    // A download that stays running keeps the dock up.
    await launcher.studio.control('POST', '/__control/fault', { path: '/files/*', method: 'GET', kind: 'stall', at: 'headers', times: 50 });
    const tidewright = '.store-catalog button.capsule:nth-child(3)';
    await shown(session, `return document.querySelector(${JSON.stringify(tidewright)}) !== null`);
    await session.executeSync(`[...document.querySelectorAll('.store-catalog button.capsule')]
      .find((b) => b.querySelector('.capsule-title')?.textContent === 'Tidewright').click()`);
    await shown(session, "return document.querySelector('.game-page .deck-actions .button.primary') !== null");
    await clickFirst(session, '.game-page .deck-actions .button.primary');
    await shown(session, "return document.querySelector('.install-screen .install-hide') !== null");
    await clickFirst(session, '.install-screen .install-hide');
    await clickFirst(session, '.rail .rail-item:nth-of-type(2)');
    await shown(session, "return document.querySelector('.dock .cover svg') !== null && document.querySelector('.library-home .cover svg') !== null");
    await launcher.screenshot('ar covers library and dock');
    lost.library = await session.call(coversLosingTitles, '.library-home');
    lost.dock = await session.call(coversLosingTitles, '.dock');
    await clickFirst(session, '.library-home button.capsule');
    await shown(session, "return document.querySelectorAll('.film-strip .cover svg').length > 0");
    await launcher.screenshot('ar covers row');
    lost.row = await session.call(coversLosingTitles, '.film-strip');
    assert.deepEqual(lost, { store: [], library: [], dock: [], row: [] }, 'covers whose titles start off their left edge');
  }, { timeoutMs: 90_000 });

  // A game's title in the body face; its space is measured in English first.
  const TITLE = '.store-catalog .capsule-title';
  launcher.test('in every language with a face of its own, a Latin title keeps the Latin face\'s space', async (session) => {
    await restartIn(session, 'en');
    await shown(session, `return document.querySelector(${JSON.stringify(TITLE)}) !== null`);
    const english = await session.call(latinWidths, TITLE);
    const widths = {};
    for (const lang of ['si', 'ta', 'hi', 'ja', 'ko', 'zh-CN', 'ar']) {
      await restartIn(session, lang);
      await shown(session, `return document.querySelector(${JSON.stringify(TITLE)}) !== null`);
      if (lang === 'si') {
        await session.executeSync(`document.querySelector(${JSON.stringify(TITLE)}).scrollIntoView({ block: 'center' })`);
        await launcher.screenshot('si store titles');
      }
      widths[lang] = await session.call(latinWidths, TITLE);
    }
    const expected = Object.fromEntries(Object.keys(widths).map((lang) => [lang, english]));
    assert.deepEqual(widths, expected, `the widths of "${english.title}" and of its space`);
  }, { timeoutMs: 180_000 });
});

// The style sheet as Chromium applies it to the built page with the fake shell: tokens, the
// frame at the window sizes that matter, stacking, motion, languages and faces.
import assert from 'node:assert/strict';
import { describe } from 'node:test';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { inflateSync } from 'node:zlib';

import { useChromium } from '../lib/harness.js';
import { holdClockAt, JUNE } from '../lib/page-clock.js';
import { DIST_DIR } from '../lib/paths.js';
import { signedInAnswers, storedStudioSession } from '../lib/signed-in.js';
import { control } from '../lib/studio-calls.js';

// Long enough for every start-up step, the splash's 2.8 s and its ~1 s leaving.
const PAST_SPLASH_MS = 5_000;

const DISPLAY = '"Bahnschrift", "DIN Alternate", "Oswald", "Arial Narrow", "Liberation Sans Narrow", sans-serif';
const BODY = '"Segoe UI Variable Text", "Segoe UI", "Noto Sans", system-ui, -apple-system, sans-serif';

const TOKENS = {
  '--ink': '#070f19',
  '--panel': '#0e1b2a',
  '--raised': '#18293c',
  '--line': '#27405a',
  '--text': '#eaf5fd',
  '--muted': '#93abc2',
  '--gold': '#8fdcff',
  // Resolved: the per-game accent falls back to the gold.
  '--accent': '#8fdcff',
  '--action': '#dcf4ff',
  '--action-hover': '#ffffff',
  '--on-action': '#06263c',
  '--play': '#1aa3ff',
  '--play-hover': '#4cb9ff',
  '--on-play': '#03182a',
  '--mint': '#5ee6b0',
  '--coral': '#ff5d73',
  '--rail': 'linear-gradient(180deg, #0b78c9, #064a82 60%, #053961)',
  '--rail-text': '#d7efff',
  '--rail-blade': '#ffffff',
  '--on-rail-blade': '#06508c',
  '--bar': 'linear-gradient(90deg, #1aa3ff, #8fdcff)',
  '--rail-w': '104px',
  '--title-h': '48px',
  '--pad': '40px',
  '--lean': '72px',
  '--display': DISPLAY,
  '--body': BODY,
};

const FESTIVE_TOKENS = {
  '--ink': '#0a2418',
  '--panel': '#123526',
  '--raised': '#1b4733',
  '--line': '#2f664b',
  '--text': '#fff6e3',
  '--muted': '#a8c4b0',
  '--gold': '#f7cd6b',
  '--action': '#f7cd6b',
  '--action-hover': '#ffe09a',
  '--on-action': '#3a1d04',
  '--play': '#d5203a',
  '--play-hover': '#ea3850',
  '--on-play': '#ffffff',
  '--mint': '#8ff0b8',
  '--coral': '#ff9486',
  '--rail': 'linear-gradient(90deg, #8e0f24, #c01a33 45%, #a91429 70%, #84091d)',
  '--rail-text': '#ffe9e2',
  '--rail-blade': '#fff6e3',
  '--on-rail-blade': '#a5132a',
  '--bar': 'repeating-linear-gradient(115deg, #d5203a 0 9px, #fff6e3 9px 18px)',
  '--xm-red': '#d5203a',
};

const KEYFRAMES = [
  'spin', 'splash-in', 'splash-out', 'app-arrive', 'art-drift', 'aurora', 'beams', 'dust',
  'emblem-in', 'halo', 'logo-in', 'shine', 'emblem-out', 'letter-in', 'letter-shine', 'fade-up',
  'step-in', 'check-draw', 'segment-sweep', 'install-in', 'blade-info', 'cancel-in',
  'splash-fade', 'xm-bulb', 'xm-swing',
];

// Opens the launcher at a window size, signed in unless told otherwise, its clock held so
// that the test decides how far the start has gone.
async function openLauncher(page, open, studio, { width = 1280, height = 800, query = '', lang, reducedMotion, snow = true, signedIn = true } = {}) {
  await control(studio, '/__control/reset', {});
  await page.setViewportSize({ width, height });
  if (reducedMotion) await page.emulateMedia({ reducedMotion: 'reduce' });
  if (lang) await page.addInitScript((code) => localStorage.setItem('qm-lang', code), lang);
  // The snow costs frames and changes no style.
  if (!snow) await page.addInitScript(() => localStorage.setItem('qm-xmas-snow', 'off'));
  if (signedIn) await storedStudioSession(page, studio);
  await holdClockAt(page, JUNE);
  await open(`/${query}`, { shell: { answers: signedInAnswers(studio) } });
  await page.locator('.splash').waitFor();
}

// The sign-in gate: nobody is signed in.
async function openGate(page, open, studio, options = {}) {
  await openLauncher(page, open, studio, { ...options, signedIn: false });
  await pastSplash(page);
  await page.locator('.gate-panel').waitFor();
}

async function pastSplash(page) {
  await page.clock.runFor(PAST_SPLASH_MS);
  await page.locator('.splash').waitFor({ state: 'detached' });
}

// The root's tokens beside the expected ones, each as Chromium computes it (a colour written
// #fff or #ffffff is the same colour).
function rootTokens(page, expected) {
  return page.evaluate((expected) => {
    const probe = document.createElement('i');
    document.body.append(probe);
    const computed = (value) => {
      const property = CSS.supports('color', value) ? 'color' : /gradient\(/.test(value) ? 'background-image' : null;
      if (!property) return value;
      probe.style.setProperty(property, value);
      return getComputedStyle(probe).getPropertyValue(property);
    };
    const style = getComputedStyle(document.documentElement);
    const seen = {};
    const wanted = {};
    for (const [name, value] of Object.entries(expected)) {
      seen[name] = computed(style.getPropertyValue(name).trim());
      wanted[name] = computed(value);
    }
    probe.remove();
    return { seen, wanted };
  }, expected);
}

// The colour of one pixel of the window, as drawn: a 1 × 1 screenshot, its one row inflated
// (with one pixel, every PNG row filter leaves the bytes as they are).
async function pixel(page, x, y) {
  const png = await page.screenshot({ clip: { x, y, width: 1, height: 1 } });
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString('latin1', at + 4, at + 8) === 'IDAT') chunks.push(png.subarray(at + 8, at + 8 + length));
    at += length + 12;
  }
  const [, r, g, b] = inflateSync(Buffer.concat(chunks));
  return `rgb(${r}, ${g}, ${b})`;
}

// A CSS time in milliseconds ("0.7s", "1e-05s", "60ms").
const toMs = (time) => (time.endsWith('ms') ? Number.parseFloat(time) : Number.parseFloat(time) * 1000);
const times = (list) => list.split(',').map((time) => toMs(time.trim()));

describe('the style sheet in Chromium', () => {
  const group = useChromium('theme');

  // The launcher's policy and its embedded assets allow no fonts or pictures from elsewhere.
  group.test('the built sheet loads nothing: no font file, no import, no address', async () => {
    const assets = path.join(DIST_DIR, 'assets');
    const sheets = readdirSync(assets).filter((name) => name.endsWith('.css'));
    assert.equal(sheets.length, 1);
    const text = readFileSync(path.join(assets, sheets[0]), 'utf8');
    assert.deepEqual(text.match(/@font-face|@import|url\(/gi), null);
  });

  group.test('the default theme: every token, the window in ink under the page body, a blue rail from top to bottom', async ({ page, open, studio }) => {
    await openLauncher(page, open, studio);
    await pastSplash(page);
    const tokens = await rootTokens(page, TOKENS);
    assert.deepEqual(tokens.seen, tokens.wanted);
    const painted = await page.evaluate(() => ({
      root: getComputedStyle(document.documentElement).backgroundColor,
      body: getComputedStyle(document.body).backgroundColor,
      scheme: getComputedStyle(document.documentElement).colorScheme,
      rail: getComputedStyle(document.querySelector('.rail')).backgroundImage,
    }));
    assert.deepEqual(painted, {
      root: 'rgb(7, 15, 25)',
      body: 'rgb(21, 17, 41)',
      scheme: 'dark',
      // Chromium leaves out the default direction, top to bottom (180deg).
      rail: 'linear-gradient(rgb(11, 120, 201), rgb(6, 74, 130) 60%, rgb(5, 57, 97))',
    });
    // An empty spot of the content: the page's end padding, below the title bar's fade.
    assert.equal(await pixel(page, 1262, 500), 'rgb(7, 15, 25)');

    // A content taller than the window scrolls in the content area alone (headless Chromium
    // draws no scrollbars, so their width is the real window's to show).
    const scrolling = await page.evaluate(() => {
      const content = document.querySelector('.content');
      const tall = document.createElement('div');
      tall.style.height = '3000px';
      content.append(tall);
      return {
        content: content.scrollHeight > content.clientHeight,
        window: document.documentElement.scrollHeight - innerHeight,
      };
    });
    assert.deepEqual(scrolling, { content: true, window: 0 });
  });

  group.test('the festive season: its tokens and a red ribbon across the rail', async ({ page, open, studio }) => {
    await openLauncher(page, open, studio, { query: '?season=on', snow: false });
    await pastSplash(page);
    const tokens = await rootTokens(page, FESTIVE_TOKENS);
    assert.deepEqual(tokens.seen, tokens.wanted);
    assert.equal(
      await page.locator('.rail').evaluate((rail) => getComputedStyle(rail).backgroundImage),
      'linear-gradient(90deg, rgb(142, 15, 36), rgb(192, 26, 51) 45%, rgb(169, 20, 41) 70%, rgb(132, 9, 29))',
    );
  });

  // The narrow and low values hold at the limit itself; one pixel more gives the wide ones.
  const SIZES = [
    { width: 1180, height: 800, pad: '28px', lean: '58px', item: 78, logo: 104, why: 'at most 1,180 wide' },
    { width: 1181, height: 800, pad: '40px', lean: '72px', item: 78, logo: 104, why: 'wider than 1,180' },
    { width: 1280, height: 720, pad: '40px', lean: '72px', item: 70, logo: 84, why: 'at most 720 high' },
    { width: 1280, height: 721, pad: '40px', lean: '72px', item: 78, logo: 104, why: 'higher than 720' },
    { width: 980, height: 640, pad: '28px', lean: '58px', item: 70, logo: 84, why: 'the smallest window' },
  ];
  group.test('window sizes: padding and slant by width, rail items and logo by height, never a sideways scroll', async ({ page, open, studio }) => {
    for (const size of SIZES) {
      await page.goto('about:blank');
      await openLauncher(page, open, studio, size);
      await pastSplash(page);
      const seen = await page.evaluate(() => {
        const style = getComputedStyle(document.documentElement);
        const content = document.querySelector('.content');
        return {
          pad: style.getPropertyValue('--pad').trim(),
          lean: style.getPropertyValue('--lean').trim(),
          item: document.querySelector('.rail-item').getBoundingClientRect().height,
          logo: document.querySelector('.rail-logo').getBoundingClientRect().height,
          overflow: Math.max(document.documentElement.scrollWidth, document.body.scrollWidth, content.scrollWidth) - window.innerWidth,
          railBottom: document.querySelector('.rail').getBoundingClientRect().bottom,
        };
      });
      const { pad, lean, item, logo } = size;
      assert.deepEqual(seen, { pad, lean, item, logo, overflow: 0, railBottom: size.height }, size.why);
    }
    // Every window size in turn: up to 47 s.
  }, { timeoutMs: 150_000 });

  // The launcher's smallest window keeps the greeting beside the panel; only a plain browser
  // gets narrower and stacks them.
  const GATE_SIZES = [
    { width: 980, height: 640, columns: 2 },
    { width: 761, height: 700, columns: 2 },
    { width: 760, height: 700, columns: 1 },
  ];
  group.test('the sign-in layout: two columns down to the smallest window, one in a narrow browser, never a sideways scroll', async ({ page, open, studio }) => {
    for (const size of GATE_SIZES) {
      await page.goto('about:blank');
      await openGate(page, open, studio, size);
      const seen = await page.evaluate(() => {
        const hero = document.querySelector('.gate-hero').getBoundingClientRect();
        const panel = document.querySelector('.gate-panel').getBoundingClientRect();
        return {
          columns: panel.left >= hero.right - 1 ? 2 : panel.top >= hero.bottom - 1 ? 1 : 'overlapping',
          overflow: Math.max(document.documentElement.scrollWidth, document.querySelector('.gate').scrollWidth) - window.innerWidth,
        };
      });
      assert.deepEqual(seen, { columns: size.columns, overflow: 0 }, `${size.width} × ${size.height}`);
    }
  });

  group.test('stacking: splash over toast over snow over title bar over install overlay over dock over rail; the splash takes the window centre and the first focus', async ({ page, open, studio }) => {
    await openLauncher(page, open, studio, { query: '?season=on' });
    await page.clock.runFor(1_000);
    const layers = await page.evaluate(() => {
      // The install overlay and the dock, built elsewhere, as bare boxes of their classes.
      const app = document.querySelector('.app');
      for (const name of ['install-screen', 'dock']) {
        const box = document.createElement('div');
        box.className = name;
        app.append(box);
      }
      const order = ['.splash', '.toast', '.xmas-snow', '.titlebar', '.install-screen', '.dock', '.rail'];
      const centre = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
      return {
        zIndex: order.map((selector) => getComputedStyle(document.querySelector(selector)).zIndex),
        centre: centre?.closest('.splash') !== null,
      };
    });
    assert.deepEqual(layers, { zIndex: ['1000', '70', '65', '60', '50', '45', '5'], centre: true });

    // What the splash covers takes no keyboard focus either: the first stop is its close button.
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.className), 'splash-close');
  });

  group.test('animations: every named keyframes rule exists; the splash letters enter one after another', async ({ page, open, studio }) => {
    await openLauncher(page, open, studio);
    const defined = await page.evaluate(() => {
      const names = new Set();
      const walk = (rules) => {
        for (const rule of rules) {
          if (rule instanceof CSSKeyframesRule) names.add(rule.name);
          else if (rule.cssRules) walk(rule.cssRules);
        }
      };
      for (const sheet of document.styleSheets) walk(sheet.cssRules);
      return [...names];
    });
    assert.deepEqual(KEYFRAMES.filter((name) => !defined.includes(name)), [], 'keyframes missing');

    const letters = await page.locator('.splash-word > span').evaluateAll((spans) =>
      spans.map((span) => ({ names: getComputedStyle(span).animationName, delays: getComputedStyle(span).animationDelay })));
    assert.equal(letters.length, 10);
    letters.forEach(({ names, delays }, i) => {
      assert.equal(names, 'letter-in, letter-shine', `letter ${i}`);
      assert.ok(Math.abs(times(delays)[0] - (700 + 60 * i)) < 0.5, `letter ${i} enters after ${delays}`);
    });
  });

  group.test('reduced motion: nothing transitions, the splash is at its end at once, the rail marker jumps', async ({ page, open, studio }) => {
    await openLauncher(page, open, studio, { reducedMotion: true });
    const splash = await page.evaluate(() => {
      const animated = [];
      for (const el of [document.querySelector('.splash'), ...document.querySelectorAll('.splash *')]) {
        const style = getComputedStyle(el);
        if (style.animationName !== 'none') {
          animated.push({ name: style.animationName, duration: style.animationDuration, delay: style.animationDelay, count: style.animationIterationCount });
        }
      }
      return animated;
    });
    assert.ok(splash.length >= 10, 'the splash animates its parts');
    for (const { name, duration, delay, count } of splash) {
      assert.ok(times(duration).every((ms) => Math.abs(ms - 0.01) < 1e-6), `${name} lasts ${duration}`);
      assert.ok(times(delay).every((ms) => ms === 0), `${name} waits ${delay}`);
      assert.ok(count.split(',').every((n) => n.trim() === '1'), `${name} runs ${count} times`);
    }

    await pastSplash(page);
    const transitions = await page.evaluate(() => {
      const moving = [];
      for (const el of document.querySelectorAll('*')) {
        for (const pseudo of [null, '::before', '::after']) {
          const duration = getComputedStyle(el, pseudo).transitionDuration;
          if (duration.split(',').some((d) => d.trim() !== '0s')) moving.push(`${el.className || el.tagName}${pseudo ?? ''}: ${duration}`);
        }
      }
      return moving;
    });
    assert.deepEqual(transitions, []);

    // The marker is at the library's row the moment the library is chosen.
    await page.getByRole('button', { name: /^Library/ }).click();
    const blade = await page.locator('.rail-blade').evaluate((el) => ({
      running: el.getAnimations().length,
      y: new DOMMatrixReadOnly(getComputedStyle(el).transform).m42,
      item: document.querySelector('.rail-item').getBoundingClientRect().height,
    }));
    assert.deepEqual({ running: blade.running, y: Math.round(blade.y) }, { running: 0, y: Math.round(blade.item) });
  });

  group.test('Arabic: the rail stands at the right edge and the window buttons at the left; picture cuts and the back arrow mirror', async ({ page, open, studio }) => {
    await openLauncher(page, open, studio, { lang: 'ar' });
    await pastSplash(page);
    const edges = await page.evaluate(() => ({
      dir: document.documentElement.dir,
      railRight: document.querySelector('.rail').getBoundingClientRect().right,
      buttonsLeft: document.querySelector('.window-buttons').getBoundingClientRect().left,
      wordmarkRight: document.querySelector('.wordmark').getBoundingClientRect().right,
      width: innerWidth,
      railWidth: document.querySelector('.rail').getBoundingClientRect().width,
    }));
    assert.equal(edges.dir, 'rtl');
    assert.equal(edges.railRight, edges.width);
    assert.equal(edges.buttonsLeft, 0);
    assert.ok(edges.wordmarkRight < edges.width - edges.railWidth, 'the wordmark is at the title bar\'s start, by the rail');

    // The pictures' diagonal cuts and the back arrow mirror, each read beside its left-to-right form.
    const shapes = await page.evaluate(() => {
      const box = document.createElement('div');
      box.innerHTML = '<div class="strip-art"></div><div class="recent-art"></div><div class="dl-row-art"></div><button class="back"><svg></svg></button>';
      document.querySelector('.content').append(box);
      const read = () => ({
        strip: getComputedStyle(box.querySelector('.strip-art')).clipPath,
        recent: getComputedStyle(box.querySelector('.recent-art')).clipPath,
        row: getComputedStyle(box.querySelector('.dl-row-art')).clipPath,
        arrow: getComputedStyle(box.querySelector('.back svg')).transform,
      });
      const rtl = read();
      document.documentElement.dir = 'ltr';
      const ltr = read();
      document.documentElement.dir = 'rtl';
      box.remove();
      return { rtl, ltr };
    });
    assert.deepEqual(shapes.rtl, {
      strip: 'polygon(0px 0px, 100% 0px, 100% 100%, 24px 100%)',
      recent: 'polygon(0px 0px, 100% 0px, 100% 100%, 52px 100%)',
      row: 'polygon(0px 0px, 100% 0px, 100% 100%, 20px 100%)',
      arrow: 'matrix(-1, 0, 0, 1, 0, 0)',
    });
    for (const key of ['strip', 'recent', 'row', 'arrow']) assert.notEqual(shapes.ltr[key], shapes.rtl[key], `${key} in left to right`);

    // The gate's compact language list draws its arrow 10px from the left edge.
    await page.goto('about:blank');
    await openGate(page, open, studio, { lang: 'ar' });
    const arrow = await page.locator('#gate-language').evaluate((select) => getComputedStyle(select).backgroundPositionX);
    assert.match(arrow, /^10px, 15px,/);
  });

  group.test('seven scripts: no letter spacing but in the splash word and the wordmark; taller lines for si, ta and hi', async ({ page, open, studio }) => {
    // The application for some, the sign-in gate (kickers, the device code) for the others.
    const LANGUAGES = [['ja', true], ['zh-CN', false], ['ko', true], ['ar', false], ['si', true], ['ta', false], ['hi', false]];
    for (const [lang, signedIn] of LANGUAGES) {
      await page.goto('about:blank');
      await openLauncher(page, open, studio, { lang, signedIn });
      if (!signedIn) await page.locator('.gate-kicker').waitFor({ state: 'attached' });
      // Half way through the splash, both the splash word and the screen behind are there.
      await page.clock.runFor(1_500);
      const seen = await page.evaluate(() => {
        const spaced = [];
        const brand = [];
        for (const el of document.body.querySelectorAll('*')) {
          const spacing = getComputedStyle(el).letterSpacing;
          const isBrand = el.closest('.splash-word, .wordmark') !== null;
          if (isBrand) brand.push(spacing);
          else if (spacing !== 'normal' && spacing !== '0px') spaced.push(`${el.className || el.tagName}: ${spacing}`);
        }
        const lineHeight = (el) => {
          const style = getComputedStyle(el);
          return Math.round((Number.parseFloat(style.lineHeight) / Number.parseFloat(style.fontSize)) * 100) / 100;
        };
        return {
          lang: document.documentElement.lang,
          spaced,
          brandSpaced: brand.length > 0 && brand.every((spacing) => Number.parseFloat(spacing) > 0),
          lineHeights: [...document.querySelectorAll('h1, button')].map(lineHeight),
        };
      });
      assert.equal(seen.lang, lang);
      assert.deepEqual(seen.spaced, [], `${lang}, ${signedIn ? 'the application' : 'the sign-in gate'}`);
      assert.ok(seen.brandSpaced, `${lang}: the splash word and the wordmark keep their spacing`);
      if (['si', 'ta', 'hi'].includes(lang)) {
        assert.deepEqual([...new Set(seen.lineHeights)], [1.35], `${lang}: headings and buttons`);
      }
    }
    // Seven languages in turn: up to 57 s.
  }, { timeoutMs: 180_000 });

  group.test('faces: body text in Noto Sans, titles in Liberation Sans Narrow', async ({ page, context, open, studio }) => {
    await openLauncher(page, open, studio);
    await pastSplash(page);
    await page.evaluate(() => document.fonts.ready);
    const cdp = await context.newCDPSession(page);
    await cdp.send('DOM.enable');
    await cdp.send('CSS.enable');
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const facesOf = async (selector) => {
      const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
      const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
      return [...new Set(fonts.filter((font) => font.glyphCount > 0).map((font) => font.familyName))];
    };
    assert.deepEqual(await facesOf('.title-name'), ['Noto Sans']);
    assert.deepEqual(await facesOf('.rail-item.current span'), ['Noto Sans']);
    assert.deepEqual(await facesOf('.wordmark'), ['Liberation Sans Narrow']);
  });

  group.test('focus: a button by keyboard is ringed in gold 2px outside', async ({ page, open, studio }) => {
    await openLauncher(page, open, studio);
    await pastSplash(page);
    await page.locator('.rail-item').first().focus();
    await page.keyboard.press('Tab');
    const ring = await page.evaluate(() => {
      const style = getComputedStyle(document.activeElement);
      return {
        tag: document.activeElement.tagName,
        outline: `${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}`,
        offset: style.outlineOffset,
      };
    });
    assert.deepEqual(ring, { tag: 'BUTTON', outline: 'solid 2px rgb(143, 220, 255)', offset: '2px' });
  });

  group.test('focus: an input turns its border gold instead of a ring', async ({ page, open, studio }) => {
    await openGate(page, open, studio);
    const field = page.locator('#sign-login');
    const look = () => field.evaluate((input) => {
      const style = getComputedStyle(input);
      return { border: style.borderTopColor, outline: style.outlineStyle };
    });
    const before = await look();
    await field.focus();
    assert.deepEqual(await look(), { border: 'rgb(143, 220, 255)', outline: 'none' });
    assert.notEqual(before.border, 'rgb(143, 220, 255)');
  });
});

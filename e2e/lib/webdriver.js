// A small W3C WebDriver client over Node's fetch: only the commands these tests use.
// Every request carries its own deadline, so a driver that stops answering fails the
// test instead of hanging it.

import { setTimeout as sleep } from 'node:timers/promises';

const DEFAULT_COMMAND_MS = 15_000;

// W3C WebDriver §12.1: an element reference is an object with this one key.
const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

const REPAINT = `
  let mark = document.getElementById('__e2e_repaint__');
  if (!mark) {
    mark = document.createElement('div');
    mark.id = '__e2e_repaint__';
    mark.style.cssText = 'position:fixed;right:0;bottom:0;width:1px;height:1px;pointer-events:none';
    document.documentElement.appendChild(mark);
  }
  mark.dataset.flip = mark.dataset.flip === '1' ? '0' : '1';
  mark.style.backgroundColor = mark.dataset.flip === '1' ? 'rgba(0,0,0,0.02)' : 'rgba(0,0,0,0.01)';`;

export class WebDriverError extends Error {
  constructor(method, path, status, value) {
    const code = value?.error ?? `HTTP ${status}`;
    super(`${method} ${path}: ${code}: ${value?.message ?? ''}`.trim());
    this.name = 'WebDriverError';
    this.code = code;
    this.status = status;
  }
}

async function request(base, method, path, body, timeoutMs = DEFAULT_COMMAND_MS) {
  let response;
  try {
    response = await fetch(base + path, {
      method,
      headers: body === undefined ? {} : { 'content-type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(timeoutMs),
    });
  } catch (error) {
    const why = error.name === 'TimeoutError' ? `no answer within ${timeoutMs} ms` : String(error.cause ?? error);
    throw new Error(`${method} ${path}: ${why}`);
  }
  const text = await response.text();
  let parsed;
  try {
    parsed = JSON.parse(text);
  } catch {
    throw new Error(`${method} ${path}: answer is not JSON (HTTP ${response.status}): ${text.slice(0, 200)}`);
  }
  if (!response.ok) throw new WebDriverError(method, path, response.status, parsed?.value);
  return parsed.value;
}

export async function driverStatus(base, timeoutMs) {
  return request(base, 'GET', '/status', undefined, timeoutMs);
}

export class Session {
  static async create(base, capabilities, { timeoutMs = 60_000 } = {}) {
    const value = await request(base, 'POST', '/session', { capabilities: { alwaysMatch: capabilities } }, timeoutMs);
    return new Session(base, value.sessionId, value.capabilities);
  }

  constructor(base, id, capabilities) {
    this.base = base;
    this.id = id;
    this.capabilities = capabilities;
    this.scriptTimeoutMs = capabilities?.timeouts?.script ?? 30_000;
  }

  command(method, path, body, timeoutMs) {
    return request(this.base, method, `/session/${this.id}${path}`, body, timeoutMs);
  }

  async setScriptTimeout(ms) {
    await this.command('POST', '/timeouts', { script: ms });
    this.scriptTimeoutMs = ms;
  }

  title() { return this.command('GET', '/title'); }
  url() { return this.command('GET', '/url'); }
  windowRect() { return this.command('GET', '/window/rect'); }
  setWindowRect(rect) { return this.command('POST', '/window/rect', rect); }

  // Returns the PNG bytes of the page as WebDriver sees it. Without accelerated compositing
  // WebKitGTK answers only after the page paints again, so a 1-pixel, all but transparent
  // mark is toggled until the answer comes.
  async screenshot(timeoutMs = 10_000) {
    const shot = this.command('GET', '/screenshot', undefined, timeoutMs);
    let answered = false;
    shot.then(() => { answered = true; }, () => { answered = true; });
    const deadline = Date.now() + timeoutMs;
    while (!answered && Date.now() < deadline) {
      await sleep(150);
      if (!answered) await this.executeSync(REPAINT).catch(() => {});
    }
    return Buffer.from(await shot, 'base64');
  }

  executeSync(script, args = []) {
    return this.command('POST', '/execute/sync', { script, args });
  }

  // The script ends by calling arguments[arguments.length - 1] with its result.
  executeAsync(script, args = []) {
    return this.command('POST', '/execute/async', { script, args }, this.scriptTimeoutMs + 5_000);
  }

  // Runs an async function in the page with JSON arguments. A thrown value (a string is how
  // the IPC bridge rejects) comes back as a PageError, so tests can assert on it.
  async call(fn, ...args) {
    const script = `
      const done = arguments[arguments.length - 1];
      const args = Array.prototype.slice.call(arguments, 0, arguments.length - 1);
      Promise.resolve().then(() => (${fn})(...args)).then(
        (value) => done({ ok: true, value: value === undefined ? null : value }),
        (error) => done({ ok: false, error: typeof error === 'string' ? error : String(error) }));`;
    const outcome = await this.executeAsync(script, args);
    if (!outcome.ok) throw new PageError(outcome.error);
    return outcome.value;
  }

  // The reference of the first element that matches a CSS selector, for the element
  // commands below; "no such element" when none does.
  async findElement(selector) {
    const found = await this.command('POST', '/element', { using: 'css selector', value: selector });
    return found[ELEMENT_KEY];
  }

  // Clicks the element's centre as a user would, after scrolling it into view; the driver
  // refuses ("element click intercepted") when something else lies on top of it.
  elementClick(element) { return this.command('POST', `/element/${element}/click`, {}); }
  elementClear(element) { return this.command('POST', `/element/${element}/clear`, {}); }
  // Types the text into the element with key events, as a keyboard would.
  elementSendKeys(element, text) { return this.command('POST', `/element/${element}/value`, { text }); }

  async delete(timeoutMs = 15_000) {
    await request(this.base, 'DELETE', `/session/${this.id}`, undefined, timeoutMs);
  }
}

// What a page function threw or rejected with, exactly as the page saw it.
export class PageError extends Error {
  constructor(pageValue) {
    super(pageValue);
    this.name = 'PageError';
    this.pageValue = pageValue;
  }
}

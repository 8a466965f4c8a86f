// The one stand-in for the shell in Chromium, added to a page as an init script so that it
// exists before any page script runs, as the shell's injected script does. It follows
// launcher/shell/page-bridge.md:
//
// - `window.__QUILLMARSH_IPC__` is a frozen `{invoke, listen}`, not writable.
// - `invoke(name, args)`: args omitted is `{}`. Args that cannot be sent (a function, a DOM
//   node) reject with the browser's own clone message as a string and never reach the log;
//   every other call is logged as `{name, args}` (a copy) before it is answered, always
//   asynchronously. Args that are not an object reject with "Arguments of {name} must be
//   an object". Rejections are strings.
// - A shell operation (`group:operation`) not granted to the main window by
//   launcher.conf.json rejects with "Shell operation {name} is not allowed"; a granted one
//   the shell does not offer with "Shell operation {name} is not available".
// - Offered operations answer as the shell does unless scripted: `event:listen` a new id,
//   `event:unlisten`/`window:*` null, `dialog:open` null (cancelled) after checking for
//   `{directory: true, multiple: false}`, `app:version` "0.6.0", `updater:check` null,
//   `updater:download_and_install` null, `process:restart` never.
// - A launcher command answers only as scripted; an unscripted one rejects with
//   "Command {name} not found".
// - `listen(event, handler)` goes through `event:listen`, resolves with `unlisten()`, which
//   stops deliveries at once and sends `event:unlisten` once. Each handler gets its own
//   copy of the payload; one that throws is reported on the console and the others still
//   get the event. An event without listeners is dropped.
//
// Scripted answers, by name: `{value}`, `{error}` (the rejection, as given) or
// `{hang: true}` (never answers). Tests steer the fake through `window.__FAKE_SHELL__`:
// `calls` (the log, oldest first), `answer(name, outcome)`, `emit(event, payload)` and
// `listenerCount(event)`.
export function fakeShell({ granted, answers = {} }) {
  const offered = new Set([
    'event:listen', 'event:unlisten',
    'window:minimize', 'window:toggle_maximize', 'window:close',
    'window:start_dragging', 'window:internal_toggle_maximize',
    'dialog:open', 'app:version', 'process:restart',
    'updater:check', 'updater:download_and_install',
  ]);
  const grants = new Set(granted);
  const scripted = new Map(Object.entries(answers));
  const calls = [];
  const listeners = new Map();
  let nextId = 1;

  const never = () => new Promise(() => {});
  const answerWith = (outcome) => {
    if (outcome.hang) return never();
    return 'error' in outcome ? Promise.reject(outcome.error) : Promise.resolve(outcome.value ?? null);
  };

  function builtIn(name, args) {
    switch (name) {
      case 'event:listen':
        if (typeof args.event !== 'string' || args.event === '') return Promise.reject('event:listen needs an event name');
        return Promise.resolve(nextId++);
      case 'dialog:open':
        if (args.directory !== true || args.multiple !== false) {
          return Promise.reject('dialog:open offers only the choice of one folder');
        }
        return Promise.resolve(null);
      case 'app:version':
        return Promise.resolve('0.6.0');
      case 'process:restart':
        return never();
      default:
        return Promise.resolve(null);
    }
  }

  function invoke(name, args) {
    name = String(name);
    if (args === undefined) args = {};
    let copy;
    try {
      copy = structuredClone(args);
    } catch (error) {
      return Promise.reject(String(error && error.message ? error.message : error));
    }
    calls.push({ name, args: copy });
    if (typeof copy !== 'object' || copy === null || Array.isArray(copy)) {
      return Promise.reject(`Arguments of ${name} must be an object`);
    }
    if (name.includes(':')) {
      if (!grants.has(name)) return Promise.reject(`Shell operation ${name} is not allowed`);
      if (!offered.has(name)) return Promise.reject(`Shell operation ${name} is not available`);
    }
    if (scripted.has(name)) return answerWith(scripted.get(name));
    if (name.includes(':')) return builtIn(name, copy);
    return Promise.reject(`Command ${name} not found`);
  }

  async function listen(event, handler) {
    if (typeof handler !== 'function') throw 'listen needs a handler function';
    event = String(event);
    const id = await invoke('event:listen', { event });
    if (!listeners.has(event)) listeners.set(event, new Map());
    listeners.get(event).set(id, handler);
    let listening = true;
    return () => {
      if (!listening) return Promise.resolve(null);
      listening = false;
      listeners.get(event)?.delete(id);
      return invoke('event:unlisten', { event, id });
    };
  }

  function emit(event, payload) {
    const text = JSON.stringify(payload);
    for (const handler of [...(listeners.get(event)?.values() ?? [])]) {
      try {
        handler(JSON.parse(text));
      } catch (error) {
        console.error(error);
      }
    }
  }

  const fixed = { writable: false, configurable: false, enumerable: false };
  Object.defineProperty(window, '__QUILLMARSH_IPC__', { ...fixed, value: Object.freeze({ invoke, listen }) });
  Object.defineProperty(window, '__FAKE_SHELL__', {
    ...fixed,
    value: Object.freeze({
      calls,
      answer: (name, outcome) => scripted.set(name, outcome),
      emit,
      listenerCount: (event) => listeners.get(event)?.size ?? 0,
    }),
  });
}

// Records every policy violation of the page, as the automation build of the shell does.
export function cspRecorder() {
  const violations = [];
  Object.defineProperty(window, '__QM_CSP_VIOLATIONS__', { value: violations });
  document.addEventListener('securitypolicyviolation', (event) => {
    violations.push({ directive: event.effectiveDirective || event.violatedDirective, blockedURI: event.blockedURI });
  });
}

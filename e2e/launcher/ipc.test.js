import assert from 'node:assert/strict';
import { describe } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { PageError } from '../lib/webdriver.js';

function invoke(session, name, args) {
  return session.call((n, a) => window.__QUILLMARSH_IPC__.invoke(n, a ?? undefined), name, args ?? null);
}

async function rejection(session, name) {
  try {
    const value = await invoke(session, name);
    return { resolved: value };
  } catch (error) {
    if (!(error instanceof PageError)) throw error;
    return { rejected: error.pageValue };
  }
}

const REFUSED_CALLS = [
  { name: 'no_such_command', error: 'Command no_such_command not found', why: 'not a command at all' },
  { name: 'Get_settings', error: 'Command Get_settings not found', why: 'names are matched with their case' },
  { name: 'get_setting', error: 'Command get_setting not found', why: 'no prefix matching' },
  { name: 'get_settings ', error: 'Command get_settings  not found', why: 'the name is used exactly as sent' },
  { name: 'process:exit', error: 'Shell operation process:exit is not allowed', why: 'exit is never granted' },
  { name: 'fs:read_file', error: 'Shell operation fs:read_file is not allowed', why: 'no file-system access' },
  { name: 'shell:open', error: 'Shell operation shell:open is not allowed', why: 'no opening of programs' },
  { name: 'window:Minimize', error: 'Shell operation window:Minimize is not allowed', why: 'grants match with their case' },
  { name: 'tray:new', error: 'Shell operation tray:new is not available', why: 'granted, but the shell has no tray' },
];

describe('IPC between the page and the shell', () => {
  const launcher = useLauncher('ipc');

  launcher.test('app:version answers 0.6.0', async (session) => {
    assert.equal(await invoke(session, 'app:version'), '0.6.0');
  });

  launcher.test('a launcher command needs no grant: get_settings answers', async (session) => {
    const settings = await invoke(session, 'get_settings');
    assert.equal(typeof settings, 'object');
    assert.notEqual(settings, null);
  });

  launcher.test('unknown commands and ungranted or missing operations are refused with their name as sent', async (session) => {
    for (const { name, error, why } of REFUSED_CALLS) {
      assert.deepEqual(await rejection(session, name), { rejected: error }, why);
    }
  });

  launcher.test('a message posted to the handler without the run key, or with a wrong one, is refused and not run', async (session) => {
    const outcome = await session.call(async () => {
      const ipc = window.__QUILLMARSH_IPC__;
      const handler = window.webkit.messageHandlers.quillmarsh;
      const forged = [];
      const unlisten = await ipc.listen('forged', (payload) => forged.push(payload));
      const emit = { event: 'forged', count: 1, threads: 1 };
      const messages = {
        'no key': { name: 'test:emit_burst', args: emit },
        'wrong key': { key: '0123456789abcdef0123456789abcdef', name: 'test:emit_burst', args: emit },
        'empty key': { key: '', name: 'test:emit_burst', args: emit },
        'key of another type': { key: 0, name: 'test:emit_burst', args: emit },
        'no key, a command': { name: 'get_settings', args: {} },
      };
      const answers = {};
      for (const [label, message] of Object.entries(messages)) {
        // The shell answers as the text of the reply's rejection.
        try {
          answers[label] = { resolved: await handler.postMessage(message) };
        } catch (error) {
          answers[label] = JSON.parse(error.message);
        }
      }
      // Events reach the page in emit order, so once this one is here a forged emit would be too.
      let arrived;
      const fence = new Promise((resolve) => { arrived = resolve; });
      const stopFence = await ipc.listen('forged-fence', () => arrived());
      await ipc.invoke('test:emit_burst', { event: 'forged-fence', count: 1, threads: 1 });
      await fence;
      await stopFence();
      await unlisten();
      return { answers, forged: forged.length, version: await ipc.invoke('app:version') };
    });
    for (const [label, answer] of Object.entries(outcome.answers)) {
      assert.equal(answer.ok, false, `${label}: ${JSON.stringify(answer)}`);
    }
    assert.equal(outcome.forged, 0, 'no forged call ran');
    assert.equal(outcome.version, '0.6.0', 'the bridge still works afterwards');
  });

  launcher.test('1,000 events from 4 threads reach two listeners all, once each and in order', async (session) => {
    const result = await session.call(async () => {
      const ipc = window.__QUILLMARSH_IPC__;
      const first = [];
      const second = [];
      const stopFirst = await ipc.listen('burst', (payload) => first.push(payload.seq));
      const stopSecond = await ipc.listen('burst', (payload) => second.push(payload.seq));
      // Events reach the page in emit order: once a later one is here, the burst is complete.
      const fence = async () => {
        let arrived;
        const arrival = new Promise((resolve) => { arrived = resolve; });
        const stop = await ipc.listen('burst-fence', () => arrived());
        await ipc.invoke('test:emit_burst', { event: 'burst-fence', count: 1, threads: 1 });
        await arrival;
        await stop();
      };

      const answer = await ipc.invoke('test:emit_burst', { event: 'burst', count: 1000, threads: 4 });
      await fence();
      const afterBurst = { first: [...first], second: [...second] };

      // A listener that stopped gets nothing more; the other still does.
      await stopFirst();
      await ipc.invoke('test:emit_burst', { event: 'burst', count: 10, threads: 2 });
      await fence();
      await stopSecond();
      return { answer, afterBurst, firstLater: first.length - 1000, secondLater: second.slice(1000) };
    });
    const expected = Array.from({ length: 1000 }, (_, i) => i);
    const { first, second } = result.afterBurst;
    assert.deepEqual(result.answer, { emitted: 1000 });
    // Compare counts first: a 1,000-element diff hides what went wrong.
    assert.equal(first.length, 1000, 'the first listener got every event once');
    assert.deepEqual(first, expected, 'the first listener got them in seq order');
    assert.deepEqual(second, expected, 'the second listener got the same');
    assert.equal(result.firstLater, 0, 'an unlistened handler gets nothing');
    assert.deepEqual(result.secondLater, Array.from({ length: 10 }, (_, i) => i));
  });
});

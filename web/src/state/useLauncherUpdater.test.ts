import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred, fakeShellBridge, type FakeShellBridge } from '../test/fakeShellBridge';
import { cleanup, renderHook } from '../test/render';
import { useLauncherUpdater, type LauncherUpdater } from './useLauncherUpdater';

let shell: FakeShellBridge;
let announced: string[];

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] });
  shell = fakeShellBridge();
  shell.answer('app:version', async () => '0.6.0');
  shell.answer('updater:check', async () => null);
  announced = [];
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

// Outside the shell the hook is left to find the page's own shell object, which jsdom lacks.
function start({ outside = false } = {}) {
  const ipc = outside ? undefined : shell;
  const hook = renderHook(() => useLauncherUpdater((version) => announced.push(version), ipc));
  return { updater: (): LauncherUpdater => hook.result.current, unmount: hook.unmount };
}

const settle = () => act(async () => {});
const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const checks = () => shell.calls.filter((c) => c.name === 'updater:check');
const offering = (...versions: (string | null)[]) => {
  let i = 0;
  shell.answer('updater:check', async () => {
    const version = versions[Math.min(i++, versions.length - 1)];
    return version ? { version, body: `Notes for ${version}` } : null;
  });
};

describe('automatic checks', () => {
  it.each([
    { at: 7_999, count: 0, reason: 'nothing before 8 s' },
    { at: 8_000, count: 1, reason: 'the first check at 8 s' },
    { at: 1_799_999, count: 1, reason: 'nothing more before 30 minutes' },
    { at: 1_800_000, count: 2, reason: 'every 30 minutes counted from the start, not from the first check' },
    { at: 3_600_000, count: 3, reason: 'and again 30 minutes later' },
  ])('$reason', async ({ at, count }) => {
    start();
    await advance(at);
    expect(checks()).toHaveLength(count);
    expect(checks()[0]?.args ?? { timeout: 30000 }).toEqual({ timeout: 30000 });
  });

  it('asks the shell for the running version at start', async () => {
    const { updater } = start();
    await settle();
    expect(updater().state).toMatchObject({ phase: 'idle', current: '0.6.0' });
  });

  it('stops its timers when taken down', async () => {
    const { unmount } = start();
    unmount();
    await advance(3_600_000);
    expect(checks()).toHaveLength(0);
  });
});

describe('checkNow', () => {
  it('drops a manual check asked for while an automatic one runs', async () => {
    const pending = deferred<unknown>();
    shell.answer('updater:check', () => pending.promise);
    const { updater } = start();
    await advance(8_000);
    await act(() => updater().checkNow(true));
    expect(checks()).toHaveLength(1);
    expect(updater().state.phase).toBe('idle');
    await act(async () => pending.resolve(null));
    expect(updater().state.phase).toBe('idle');
  });

  it('announces a new version once, and again only for another version', async () => {
    offering('0.7.0', '0.7.0', null, '0.7.1', '0.7.1');
    const { updater } = start();
    await advance(8_000);
    expect(updater().state).toMatchObject({ phase: 'available', version: '0.7.0', notes: 'Notes for 0.7.0' });
    await act(() => updater().checkNow(true));
    await advance(1_800_000 - 8_000);
    // Found nothing: the earlier offer stays available.
    expect(updater().state).toMatchObject({ phase: 'available', version: '0.7.0' });
    await act(() => updater().checkNow(false));
    expect(updater().state).toMatchObject({ phase: 'available', version: '0.7.1', notes: 'Notes for 0.7.1' });
    await act(() => updater().checkNow(true));
    expect(announced).toEqual(['0.7.0', '0.7.1']);
  });

  it('keeps a found version available when the announcement callback throws', async () => {
    offering('0.7.0');
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const hook = renderHook(() =>
      useLauncherUpdater(() => {
        throw new Error('no toast today');
      }, shell),
    );
    await act(() => hook.result.current.checkNow(true));
    expect(hook.result.current.state).toMatchObject({ phase: 'available', version: '0.7.0', error: '' });
    expect(error).toHaveBeenCalledOnce();
    error.mockRestore();
  });

  it.each([
    { answer: { body: 'notes without a version' }, reason: 'an offer without a version text' },
    { answer: { version: 7 }, reason: 'a version that is not text' },
    { answer: '0.7.0', reason: 'a bare text' },
  ])('takes $reason for no update', async ({ answer }) => {
    shell.answer('updater:check', async () => answer);
    const { updater } = start();
    await act(() => updater().checkNow(true));
    expect(updater().state).toMatchObject({ phase: 'current', version: '' });
    expect(announced).toEqual([]);
  });

  it('reads an offer without notes as empty notes', async () => {
    shell.answer('updater:check', async () => ({ version: '0.7.0', date: '2026-12-20T10:00:00Z' }));
    const { updater } = start();
    await act(() => updater().checkNow(true));
    expect(updater().state).toMatchObject({ phase: 'available', version: '0.7.0', notes: '' });
  });

  it('shows "current" after a manual check that finds nothing, "idle" after the next automatic one', async () => {
    const { updater } = start();
    const pending = deferred<unknown>();
    shell.answer('updater:check', () => pending.promise);
    let checking: Promise<void> | undefined;
    act(() => void (checking = updater().checkNow(true)));
    expect(updater().state.phase).toBe('checking');
    await act(async () => {
      pending.resolve(null);
      await checking;
    });
    expect(updater().state.phase).toBe('current');
    shell.answer('updater:check', async () => null);
    await advance(8_000);
    expect(updater().state.phase).toBe('idle');
  });

  it.each([
    { manual: true, phase: 'error', error: 'The update feed could not be reached', reason: 'a manual check shows the failure' },
    { manual: false, phase: 'current', error: '', reason: 'an automatic check changes nothing' },
  ])('$reason', async ({ manual, phase, error }) => {
    const { updater } = start();
    await act(() => updater().checkNow(true));
    expect(updater().state.phase).toBe('current');
    shell.answer('updater:check', async () => Promise.reject('The update feed could not be reached'));
    await act(() => updater().checkNow(manual));
    expect(updater().state).toMatchObject({ phase, error });
  });

  it('clears the last error when a manual check starts', async () => {
    shell.answer('updater:check', async () => Promise.reject(new Error('timed out')));
    const { updater } = start();
    await act(() => updater().checkNow(true));
    expect(updater().state).toMatchObject({ phase: 'error', error: 'timed out' });
    shell.answer('updater:check', async () => null);
    await act(() => updater().checkNow(true));
    expect(updater().state).toMatchObject({ phase: 'current', error: '' });
  });
});

describe('install', () => {
  async function offered(version = '0.7.0') {
    offering(version);
    const started = start();
    await act(() => started.updater().checkNow(true));
    return started;
  }

  function installChannel() {
    const call = shell.calls.find((c) => c.name === 'updater:download_and_install');
    return call?.args.channel as string;
  }

  it('listens on its channel before the install call, releases it after, then restarts', async () => {
    const installed = deferred<unknown>();
    shell.answer('updater:download_and_install', () => installed.promise);
    shell.answer('process:restart', () => new Promise(() => {}));
    const { updater } = await offered();
    const installing = act(() => void updater().install());
    await settle();
    const channel = installChannel();
    expect(shell.listening(channel)).toBe(true);
    installed.resolve(null);
    await installing;
    await settle();
    const sequence = shell.calls.filter((c) => !['app:version', 'updater:check'].includes(c.name));
    expect(sequence).toEqual([
      { name: 'listen', args: { event: channel } },
      { name: 'updater:download_and_install', args: { version: '0.7.0', channel } },
      { name: 'unlisten', args: { event: channel } },
      { name: 'process:restart', args: {} },
    ]);
  });

  it.each([
    {
      reason: '1,000 bytes in chunks of 333, 333 and 334 give 33, 67, 100',
      events: [
        { event: 'Started', data: { contentLength: 1000 } },
        { event: 'Progress', data: { chunkLength: 333 } },
        { event: 'Progress', data: { chunkLength: 333 } },
        { event: 'Progress', data: { chunkLength: 334 } },
        { event: 'Finished' },
      ],
      seen: ['downloading 0', 'downloading 33', 'downloading 67', 'downloading 100', 'installing 100'],
    },
    {
      reason: 'an unknown size shows 0 until "Finished"',
      events: [
        { event: 'Started', data: {} },
        { event: 'Progress', data: { chunkLength: 600 } },
        { event: 'Progress', data: { chunkLength: 400 } },
        { event: 'Finished' },
      ],
      seen: ['downloading 0', 'downloading 0', 'downloading 0', 'installing 100'],
    },
    {
      reason: 'more bytes than announced stop at 100',
      events: [
        { event: 'Started', data: { contentLength: 100 } },
        { event: 'Progress', data: { chunkLength: 150 } },
      ],
      seen: ['downloading 0', 'downloading 100'],
    },
    {
      reason: 'events of another shape are ignored',
      events: [
        { event: 'Started', data: { contentLength: 1000 } },
        { event: 'Progress', data: { chunkLength: 'lots' } },
        { event: 'Resumed', data: {} },
        { event: 'Progress', data: { chunkLength: 500 } },
      ],
      seen: ['downloading 0', 'downloading 0', 'downloading 0', 'downloading 50'],
    },
  ])('$reason', async ({ events, seen }) => {
    const installed = deferred<unknown>();
    shell.answer('updater:download_and_install', () => installed.promise);
    shell.answer('process:restart', () => new Promise(() => {}));
    const { updater } = await offered();
    act(() => void updater().install());
    await settle();
    const shown = [];
    for (const event of events) {
      act(() => shell.emit(installChannel(), event));
      shown.push(`${updater().state.phase} ${updater().state.percent}`);
    }
    expect(shown).toEqual(seen);
  });

  it('restarts an installed launcher even when releasing the channel fails', async () => {
    shell.answer('updater:download_and_install', async () => null);
    shell.answer('process:restart', () => new Promise(() => {}));
    const listen = shell.listen.bind(shell);
    shell.listen = async (event, handler) => {
      await listen(event, handler);
      return () => Promise.reject('event:unlisten failed');
    };
    const { updater } = await offered();
    act(() => void updater().install());
    await settle();
    expect(shell.calls.at(-1)!.name).toBe('process:restart');
    expect(updater().state.phase).toBe('downloading');
  });

  it('stays "installing" while the restart takes over, and runs no check meanwhile', async () => {
    shell.answer('updater:download_and_install', async () => {
      shell.emit(installChannel(), { event: 'Finished' });
      return null;
    });
    shell.answer('process:restart', () => new Promise(() => {}));
    const { updater } = await offered();
    act(() => void updater().install());
    await advance(1_800_000);
    expect(updater().state).toMatchObject({ phase: 'installing', percent: 100 });
    expect(checks()).toHaveLength(1);
  });

  it.each([
    { failing: 'updater:download_and_install', reason: 'a failed download keeps the version for another try' },
    { failing: 'process:restart', reason: 'a failed restart keeps the version for another try' },
  ])('$reason', async ({ failing }) => {
    shell.answer('updater:download_and_install', async () => null);
    shell.answer('process:restart', async () => null);
    shell.answer(failing, async () => Promise.reject('The update signature does not hold'));
    const { updater } = await offered();
    await act(() => updater().install());
    expect(updater().state).toMatchObject({
      phase: 'error',
      error: 'The update signature does not hold',
      version: '0.7.0',
      notes: 'Notes for 0.7.0',
    });
    const channel = installChannel();
    expect(shell.listening(channel)).toBe(false);

    shell.answer(failing, async () => null);
    await act(() => updater().install());
    const retried = shell.calls.filter((c) => c.name === 'updater:download_and_install');
    expect(retried).toHaveLength(2);
    expect(retried[1]!.args.channel).not.toBe(channel);
    expect(updater().state).toMatchObject({ phase: 'downloading', error: '' });
  });

  it('does nothing before an update is found, and calls no start callback', async () => {
    const { updater } = start();
    const started: string[] = [];
    await act(() => updater().install(() => started.push('start')));
    expect(updater().state.phase).toBe('idle');
    expect(started).toEqual([]);
  });

  it('starts an install asked for during a check when that check ends, with what it found', async () => {
    shell.answer('updater:download_and_install', () => new Promise(() => {}));
    const { updater } = start();
    const pending = deferred<unknown>();
    shell.answer('updater:check', () => pending.promise);
    act(() => void updater().checkNow(true));
    const started: string[] = [];
    act(() => void updater().install(() => started.push(`start during ${updater().state.phase}`)));
    await settle();
    expect(started).toEqual([]);
    expect(shell.calls.some((c) => c.name === 'updater:download_and_install')).toBe(false);

    await act(async () => pending.resolve({ version: '0.7.0' }));
    expect(started).toEqual(['start during available']);
    expect(shell.calls.find((c) => c.name === 'updater:download_and_install')?.args.version).toBe('0.7.0');
    expect(updater().state.phase).toBe('downloading');
  });

  it('installs nothing and calls no start callback when the check it waited for finds nothing', async () => {
    const { updater } = start();
    const pending = deferred<unknown>();
    shell.answer('updater:check', () => pending.promise);
    act(() => void updater().checkNow(true));
    const started: string[] = [];
    act(() => void updater().install(() => started.push('start')));
    await act(async () => pending.resolve(null));
    expect(started).toEqual([]);
    expect(updater().state.phase).toBe('current');
  });

  it('drops checks asked for during an install', async () => {
    shell.answer('updater:download_and_install', () => new Promise(() => {}));
    const { updater } = await offered();
    act(() => void updater().install());
    await act(() => updater().checkNow(true));
    expect(checks()).toHaveLength(1);
    expect(updater().state.phase).toBe('downloading');
  });
});

describe('outside the shell', () => {
  it('stays idle without a version and asks nothing', async () => {
    const { updater } = start({ outside: true });
    await advance(3_600_000);
    await act(() => updater().checkNow(true));
    await act(() => updater().install());
    expect(updater().state).toEqual({ phase: 'idle', current: '', version: '', notes: '', percent: 0, error: '' });
    expect(shell.calls).toEqual([]);
  });
});

import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { LauncherProgress, LauncherProgressListener } from '../bridge';
import { deferred } from '../test/deferred';
import { fakeBackend, type Answers, type FakeBackend } from '../test/fakeBackend';
import { cleanup, renderHook } from '../test/render';
import { useLauncherUpdater, type LauncherUpdater } from './useLauncherUpdater';

let answers: Answers;
let backend: FakeBackend;
let announced: string[];

beforeEach(() => {
  vi.useFakeTimers();
  answers = {
    canUpdateLauncher: true,
    launcherVersion: async () => '0.6.0',
    checkLauncherUpdate: async () => null,
    restartLauncher: () => new Promise(() => {}),
  };
  backend = fakeBackend({ serverUrl: 'https://api.test', installDir: '/games', autoUpdate: true }, answers);
  announced = [];
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function start() {
  const hook = renderHook(() => useLauncherUpdater(backend, (version) => announced.push(version)));
  return { updater: (): LauncherUpdater => hook.result.current, unmount: hook.unmount };
}

const settle = () => act(async () => {});
const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const checks = () => backend.log.filter((line) => line.startsWith('updater:check'));
const installs = () => backend.log.filter((line) => line.startsWith('updater:download_and_install'));
const offering = (...versions: (string | null)[]) => {
  let i = 0;
  answers.checkLauncherUpdate = async () => {
    const version = versions[Math.min(i++, versions.length - 1)];
    return version ? { version, notes: `Notes for ${version}` } : null;
  };
};
// An install that runs until the test ends it, reporting what the test sends meanwhile.
function runningInstall() {
  const installed = deferred<null>();
  let report: LauncherProgressListener = () => {};
  answers.installLauncherUpdate = (_version, onProgress) => {
    report = onProgress;
    return installed.promise;
  };
  return { report: (progress: LauncherProgress) => report(progress), finish: installed };
}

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
    expect(checks()).toEqual(Array(count).fill('updater:check timeout=30000'));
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
    const pending = deferred<null>();
    answers.checkLauncherUpdate = () => pending.promise;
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

  it('announces through the latest callback it was given', async () => {
    const pending = deferred<{ version: string; notes: string }>();
    answers.checkLauncherUpdate = () => pending.promise;
    let onNewVersion = (version: string) => announced.push(`first ${version}`);
    const hook = renderHook(() => useLauncherUpdater(backend, onNewVersion));
    await settle();
    onNewVersion = (version) => announced.push(`second ${version}`);
    // The manual check shows "checking", so the page renders again with the new callback.
    act(() => void hook.result.current.checkNow(true));
    await act(async () => pending.resolve({ version: '0.7.0', notes: '' }));
    expect(announced).toEqual(['second 0.7.0']);
  });

  it('keeps a found version available when the announcement callback throws', async () => {
    offering('0.7.0');
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const hook = renderHook(() =>
      useLauncherUpdater(backend, () => {
        throw new Error('no toast today');
      }),
    );
    await act(() => hook.result.current.checkNow(true));
    expect(hook.result.current.state).toMatchObject({ phase: 'available', version: '0.7.0', error: '' });
    expect(error).toHaveBeenCalledOnce();
    error.mockRestore();
  });

  it('shows "current" after a manual check that finds nothing, "idle" after the next automatic one', async () => {
    const { updater } = start();
    const pending = deferred<null>();
    answers.checkLauncherUpdate = () => pending.promise;
    let checking: Promise<void> | undefined;
    act(() => void (checking = updater().checkNow(true)));
    expect(updater().state.phase).toBe('checking');
    await act(async () => {
      pending.resolve(null);
      await checking;
    });
    expect(updater().state.phase).toBe('current');
    answers.checkLauncherUpdate = async () => null;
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
    answers.checkLauncherUpdate = async () => Promise.reject('The update feed could not be reached');
    await act(() => updater().checkNow(manual));
    expect(updater().state).toMatchObject({ phase, error });
  });

  it('clears the last error when a manual check starts', async () => {
    answers.checkLauncherUpdate = async () => Promise.reject(new Error('timed out'));
    const { updater } = start();
    await act(() => updater().checkNow(true));
    expect(updater().state).toMatchObject({ phase: 'error', error: 'timed out' });
    answers.checkLauncherUpdate = async () => null;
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

  it('installs the version found, and restarts only once the install has finished', async () => {
    const install = runningInstall();
    const { updater } = await offered();
    act(() => void updater().install());
    await settle();
    expect(backend.log.filter((line) => !['app:version', 'updater:check timeout=30000'].includes(line))).toEqual([
      'updater:download_and_install 0.7.0',
    ]);
    await act(async () => install.finish.resolve(null));
    expect(backend.log.slice(-2)).toEqual(['updater:download_and_install 0.7.0', 'process:restart']);
  });

  it.each([
    {
      reason: '1,000 bytes in chunks of 333, 333 and 334 give 33, 67, 100',
      events: [
        { event: 'Started', contentLength: 1000 },
        { event: 'Progress', chunkLength: 333 },
        { event: 'Progress', chunkLength: 333 },
        { event: 'Progress', chunkLength: 334 },
        { event: 'Finished' },
      ],
      seen: ['downloading 0', 'downloading 33', 'downloading 67', 'downloading 100', 'installing 100'],
    },
    {
      reason: 'an unknown size shows 0 until "Finished"',
      events: [
        { event: 'Started', contentLength: 0 },
        { event: 'Progress', chunkLength: 600 },
        { event: 'Progress', chunkLength: 400 },
        { event: 'Finished' },
      ],
      seen: ['downloading 0', 'downloading 0', 'downloading 0', 'installing 100'],
    },
    {
      reason: 'more bytes than announced stop at 100',
      events: [
        { event: 'Started', contentLength: 100 },
        { event: 'Progress', chunkLength: 150 },
      ],
      seen: ['downloading 0', 'downloading 100'],
    },
    {
      reason: 'an empty chunk changes nothing',
      events: [
        { event: 'Started', contentLength: 1000 },
        { event: 'Progress', chunkLength: 0 },
        { event: 'Progress', chunkLength: 500 },
      ],
      seen: ['downloading 0', 'downloading 0', 'downloading 50'],
    },
  ] satisfies { reason: string; events: LauncherProgress[]; seen: string[] }[])('$reason', async ({ events, seen }) => {
    const install = runningInstall();
    const { updater } = await offered();
    act(() => void updater().install());
    await settle();
    const shown = [];
    for (const event of events) {
      act(() => install.report(event));
      shown.push(`${updater().state.phase} ${updater().state.percent}`);
    }
    expect(shown).toEqual(seen);
  });

  it('stays "installing" while the restart takes over, and runs no check meanwhile', async () => {
    answers.installLauncherUpdate = async (_version, onProgress) => {
      onProgress({ event: 'Finished' });
      return null;
    };
    const { updater } = await offered();
    act(() => void updater().install());
    await advance(1_800_000);
    expect(updater().state).toMatchObject({ phase: 'installing', percent: 100 });
    expect(checks()).toHaveLength(1);
    expect(backend.log.at(-1)).toBe('process:restart');
  });

  it.each([
    { failing: 'installLauncherUpdate', reason: 'a failed download keeps the version for another try' },
    { failing: 'restartLauncher', reason: 'a failed restart keeps the version for another try' },
  ] as const)('$reason', async ({ failing }) => {
    answers.installLauncherUpdate = async () => null;
    answers.restartLauncher = async () => null;
    answers[failing] = async () => Promise.reject('The update signature does not hold');
    const { updater } = await offered();
    await act(() => updater().install());
    expect(updater().state).toMatchObject({
      phase: 'error',
      error: 'The update signature does not hold',
      version: '0.7.0',
      notes: 'Notes for 0.7.0',
    });

    answers[failing] = async () => null;
    await act(() => updater().install());
    expect(installs()).toEqual(['updater:download_and_install 0.7.0', 'updater:download_and_install 0.7.0']);
    expect(updater().state).toMatchObject({ phase: 'downloading', error: '' });
  });

  it('does nothing before an update is found, and calls no start callback', async () => {
    const { updater } = start();
    const started: string[] = [];
    await act(() => updater().install(() => started.push('start')));
    expect(updater().state.phase).toBe('idle');
    expect(started).toEqual([]);
    expect(installs()).toEqual([]);
  });

  it('starts an install asked for during a check when that check ends, with what it found', async () => {
    runningInstall();
    const { updater } = start();
    const pending = deferred<{ version: string; notes: string }>();
    answers.checkLauncherUpdate = () => pending.promise;
    act(() => void updater().checkNow(true));
    const started: string[] = [];
    act(() => void updater().install(() => started.push(`start during ${updater().state.phase}`)));
    await settle();
    expect(started).toEqual([]);
    expect(installs()).toEqual([]);

    await act(async () => pending.resolve({ version: '0.7.0', notes: '' }));
    expect(started).toEqual(['start during available']);
    expect(installs()).toEqual(['updater:download_and_install 0.7.0']);
    expect(updater().state.phase).toBe('downloading');
  });

  it('installs nothing and calls no start callback when the check it waited for finds nothing', async () => {
    const { updater } = start();
    const pending = deferred<null>();
    answers.checkLauncherUpdate = () => pending.promise;
    act(() => void updater().checkNow(true));
    const started: string[] = [];
    act(() => void updater().install(() => started.push('start')));
    await act(async () => pending.resolve(null));
    expect(started).toEqual([]);
    expect(installs()).toEqual([]);
    expect(updater().state.phase).toBe('current');
  });

  it('drops checks asked for during an install, and a second install', async () => {
    runningInstall();
    const { updater } = await offered();
    act(() => void updater().install());
    await act(() => updater().checkNow(true));
    await act(() => updater().install());
    expect(checks()).toHaveLength(1);
    expect(installs()).toHaveLength(1);
    expect(updater().state.phase).toBe('downloading');
  });
});

describe('outside the shell', () => {
  it('stays idle without a version and asks nothing, whatever the backend would answer', async () => {
    answers.canUpdateLauncher = false;
    offering('0.7.0');
    const { updater } = start();
    await advance(3_600_000);
    await act(() => updater().checkNow(true));
    await act(() => updater().install());
    expect(updater().state).toEqual({ phase: 'idle', current: '', version: '', notes: '', percent: 0, error: '' });
    expect(backend.log).toEqual([]);
  });
});

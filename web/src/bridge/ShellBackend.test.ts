import { describe, expect, it } from 'vitest';
import type { Settings, SyncProgress } from '../records/types';
import { deferred } from '../test/deferred';
import { fakeShellBridge } from '../test/fakeShellIpc';
import type { Backend } from './Backend';
import type { LauncherProgress } from './launcherUpdate';
import { ShellBackend } from './ShellBackend';

// A shell that answers each of the named operations with `outcome`.
function shellAnswering(names: string[], outcome: () => Promise<unknown>) {
  const shell = fakeShellBridge();
  for (const name of names) shell.answer(name, outcome);
  return shell;
}

// An unhandled rejection would fail the run.
const letRejectionsSurface = () => new Promise((resolve) => setTimeout(resolve, 0));

const settings: Settings = { serverUrl: 'https://api.test', installDir: '/home/you/QVX Games', autoUpdate: false };

describe('ShellBackend sends each operation as its command', () => {
  it.each<{ why: string; call: (b: Backend) => Promise<unknown>; sent: unknown[] }>([
    { why: 'settings are read without arguments', call: (b) => b.getSettings(), sent: ['get_settings'] },
    { why: 'settings are saved as one record', call: (b) => b.saveSettings(settings), sent: ['save_settings', { settings }] },
    { why: 'the game list needs nothing', call: (b) => b.fetchGames(), sent: ['fetch_games'] },
    { why: 'the website catalogue names the site', call: (b) => b.fetchSiteCatalog('https://site.test'), sent: ['fetch_site_catalog', { siteUrl: 'https://site.test' }] },
    { why: 'the installed list needs nothing', call: (b) => b.getInstalled(), sent: ['get_installed'] },
    { why: 'releases name the game', call: (b) => b.fetchReleases('moss-harbor'), sent: ['fetch_releases', { gameId: 'moss-harbor' }] },
    { why: 'an update size carries the token', call: (b) => b.updateSize('moss-harbor', 'tok'), sent: ['update_size', { gameId: 'moss-harbor', token: 'tok' }] },
    { why: 'a null token is sent as null', call: (b) => b.updateSize('moss-harbor', null), sent: ['update_size', { gameId: 'moss-harbor', token: null }] },
    { why: 'a sync without verify in its options does not verify', call: (b) => b.startSync('moss-harbor', 'Moss Harbor', { token: 'tok' }), sent: ['start_sync', { gameId: 'moss-harbor', title: 'Moss Harbor', token: 'tok', verify: false }] },
    { why: 'a verifying sync says so', call: (b) => b.startSync('moss-harbor', 'Moss Harbor', { token: null, verify: true }), sent: ['start_sync', { gameId: 'moss-harbor', title: 'Moss Harbor', token: null, verify: true }] },
    { why: 'pause names the game', call: (b) => b.pauseSync('moss-harbor'), sent: ['pause_sync', { gameId: 'moss-harbor' }] },
    { why: 'cancel names the game', call: (b) => b.cancelSync('moss-harbor'), sent: ['cancel_sync', { gameId: 'moss-harbor' }] },
    { why: 'uninstall is the uninstall_game command', call: (b) => b.uninstall('moss-harbor'), sent: ['uninstall_game', { gameId: 'moss-harbor' }] },
    { why: 'launch is the launch_game command with the token', call: (b) => b.launch('moss-harbor', 'tok'), sent: ['launch_game', { gameId: 'moss-harbor', token: 'tok' }] },
    { why: 'an address goes to the launcher unchecked', call: (b) => b.openUrl('mailto:x@y.test'), sent: ['open_url', { url: 'mailto:x@y.test' }] },
    { why: 'a restart needs nothing and passes the answer on', call: (b) => b.restartLauncher(), sent: ['process:restart'] },
  ])('$why', async ({ call, sent }) => {
    const [name, args] = sent as [string, Record<string, unknown>?];
    const shell = shellAnswering([name], () => Promise.resolve('answer'));
    await expect(call(new ShellBackend(shell))).resolves.toBe('answer');
    expect(shell.calls).toEqual([args === undefined ? { name } : { name, args }]);
  });

  it.each([
    { why: "the launcher's one line of text", error: 'Invalid game id' },
    { why: 'an exception of the web view', error: new DOMException('could not be cloned', 'DataCloneError') },
    { why: 'a value that is neither', error: 42 },
  ])('passes a rejection on as it is: $why', async ({ error }) => {
    const names = ['fetch_games', 'start_sync', 'dialog:open', 'app:version', 'updater:check', 'updater:download_and_install'];
    const backend = new ShellBackend(shellAnswering(names, () => Promise.reject(error)));
    await expect(backend.fetchGames()).rejects.toBe(error);
    await expect(backend.startSync('moss-harbor', '', { token: null })).rejects.toBe(error);
    await expect(backend.pickFolder()).rejects.toBe(error);
    await expect(backend.launcherVersion()).rejects.toBe(error);
    await expect(backend.checkLauncherUpdate(30_000)).rejects.toBe(error);
    await expect(backend.installLauncherUpdate('0.7.0', () => {})).rejects.toBe(error);
  });
});

describe('ShellBackend window controls', () => {
  it.each([
    { op: 'minimize', sent: 'window:minimize' },
    { op: 'toggleMaximize', sent: 'window:toggle_maximize' },
    { op: 'close', sent: 'window:close' },
  ] as const)('$op sends $sent, answers nothing and swallows a refusal', async ({ op, sent }) => {
    const shell = shellAnswering([sent], () => Promise.reject(`Shell operation ${sent} is not allowed`));
    const backend = new ShellBackend(shell);
    // Detached, as a click handler would get it.
    const control = backend[op];
    expect(control()).toBeUndefined();
    expect(shell.calls).toEqual([{ name: sent }]);
    await letRejectionsSurface();
  });
});

describe('ShellBackend progress subscription', () => {
  it('resolves only once the shell has registered, with the shell\'s own unlisten', async () => {
    const shell = fakeShellBridge();
    const registered = deferred();
    const listen = shell.listen.bind(shell);
    let unlisten: (() => Promise<unknown>) | undefined;
    shell.listen = async (event, handler) => {
      await registered.promise;
      unlisten = await listen(event, handler);
      return unlisten;
    };
    const heard: SyncProgress[] = [];
    let settled = false;
    const subscribing = new ShellBackend(shell).onProgress((p) => heard.push(p)).then((stop) => {
      settled = true;
      return stop;
    });
    await letRejectionsSurface();
    expect(settled).toBe(false);

    registered.resolve(null);
    const stop = await subscribing;
    expect(stop).toBe(unlisten);

    const payload = { gameId: 'moss-harbor', phase: 'downloading', doneBytes: 1, totalBytes: 2, speedBps: 3, file: 'a', message: null };
    shell.emit('sync-progress', payload);
    shell.emit('another-event', payload);
    expect(heard).toEqual([payload]);
    await stop();
    expect(shell.listening('sync-progress')).toBe(false);
  });

  it('passes a refused subscription on', async () => {
    const shell = fakeShellBridge();
    shell.listen = () => Promise.reject('event:listen needs an event name');
    await expect(new ShellBackend(shell).onProgress(() => {})).rejects.toBe('event:listen needs an event name');
  });
});

describe('ShellBackend folder choice', () => {
  it('asks for exactly one folder, titled in the active language', async () => {
    const shell = shellAnswering(['dialog:open'], () => Promise.resolve('/home/you/Games'));
    expect(await new ShellBackend(shell).pickFolder()).toBe('/home/you/Games');
    expect(shell.calls).toEqual([
      { name: 'dialog:open', args: { directory: true, multiple: false, title: 'Choose where Quillmarsh installs games' } },
    ]);
  });

  it.each([
    { why: 'a cancelled dialog answers null', answer: null },
    { why: 'no answer at all', answer: undefined },
    { why: 'a list of paths is not one folder', answer: ['/a', '/b'] },
    { why: 'a number is not a path', answer: 7 },
  ])('gives null when the dialog gives anything but a text: $why', async ({ answer }) => {
    const shell = shellAnswering(['dialog:open'], () => Promise.resolve(answer));
    expect(await new ShellBackend(shell).pickFolder()).toBeNull();
  });
});

describe('ShellBackend launcher updates', () => {
  it('can update the launcher, and reads the running version as text only', async () => {
    const shell = shellAnswering(['app:version'], () => Promise.resolve('0.6.0'));
    const backend = new ShellBackend(shell);
    expect(backend.canUpdateLauncher).toBe(true);
    expect(await backend.launcherVersion()).toBe('0.6.0');
    expect(shell.calls).toEqual([{ name: 'app:version' }]);
    shell.answer('app:version', () => Promise.resolve(6));
    expect(await backend.launcherVersion()).toBe('');
  });

  it.each([
    { why: 'nothing newer', answer: null, offer: null },
    { why: 'a version with its notes', answer: { version: '0.7.0', body: 'Faster start.' }, offer: { version: '0.7.0', notes: 'Faster start.' } },
    { why: 'an offer without notes has empty notes', answer: { version: '0.7.0', date: '2026-12-20T10:00:00Z' }, offer: { version: '0.7.0', notes: '' } },
    { why: 'notes that are not text count as none', answer: { version: '0.7.0', body: ['Faster start.'] }, offer: { version: '0.7.0', notes: '' } },
    { why: 'an offer without a version text is none', answer: { body: 'notes without a version' }, offer: null },
    { why: 'a version that is not text is none', answer: { version: 7 }, offer: null },
    { why: 'a bare text is none', answer: '0.7.0', offer: null },
  ])('checks with the time limit and reads the answer: $why', async ({ answer, offer }) => {
    const shell = shellAnswering(['updater:check'], () => Promise.resolve(answer));
    expect(await new ShellBackend(shell).checkLauncherUpdate(30_000)).toEqual(offer);
    expect(shell.calls).toEqual([{ name: 'updater:check', args: { timeout: 30_000 } }]);
  });

  it('listens on its own channel before the install, and releases it once the install has settled', async () => {
    const shell = fakeShellBridge();
    const installed = deferred();
    shell.answer('updater:download_and_install', () => installed.promise);
    let settled = false;
    const installing = new ShellBackend(shell).installLauncherUpdate('0.7.0', () => {}).then((answer) => {
      settled = true;
      return answer;
    });
    await letRejectionsSurface();
    const channel = shell.calls[0]!.args!.event as string;
    expect(shell.calls).toEqual([
      { name: 'listen', args: { event: channel } },
      { name: 'updater:download_and_install', args: { version: '0.7.0', channel } },
    ]);
    expect(shell.listening(channel)).toBe(true);
    expect(settled).toBe(false);

    installed.resolve('done');
    expect(await installing).toBeNull();
    expect(shell.calls.at(-1)).toEqual({ name: 'unlisten', args: { event: channel } });
    expect(shell.listening(channel)).toBe(false);
  });

  // Each row sends the shell's raw events on the install's channel.
  it.each<{ why: string; events: unknown[]; heard: LauncherProgress[] }>([
    {
      why: 'the three kinds of event, with their sizes',
      events: [
        { event: 'Started', data: { contentLength: 1000 } },
        { event: 'Progress', data: { chunkLength: 333 } },
        { event: 'Finished', data: null },
      ],
      heard: [{ event: 'Started', contentLength: 1000 }, { event: 'Progress', chunkLength: 333 }, { event: 'Finished' }],
    },
    {
      why: 'an absent size or chunk counts as 0',
      events: [{ event: 'Started', data: {} }, { event: 'Started' }, { event: 'Progress', data: null }],
      heard: [{ event: 'Started', contentLength: 0 }, { event: 'Started', contentLength: 0 }, { event: 'Progress', chunkLength: 0 }],
    },
    {
      why: 'a size or chunk that is not a positive number counts as 0',
      events: [
        { event: 'Started', data: { contentLength: -5 } },
        { event: 'Progress', data: { chunkLength: 'lots' } },
        { event: 'Progress', data: { chunkLength: Number.POSITIVE_INFINITY } },
      ],
      heard: [{ event: 'Started', contentLength: 0 }, { event: 'Progress', chunkLength: 0 }, { event: 'Progress', chunkLength: 0 }],
    },
    {
      why: 'events of another name or shape are left out',
      events: [{ event: 'Resumed', data: {} }, 'Finished', null, { data: { chunkLength: 5 } }, { event: 'Progress', data: { chunkLength: 500 } }],
      heard: [{ event: 'Progress', chunkLength: 500 }],
    },
  ])('reads the progress events: $why', async ({ events, heard }) => {
    const shell = fakeShellBridge();
    const seen: LauncherProgress[] = [];
    shell.answer('updater:download_and_install', async ({ channel }) => {
      for (const event of events) shell.emit(channel as string, event);
      return null;
    });
    await new ShellBackend(shell).installLauncherUpdate('0.7.0', (progress) => seen.push(progress));
    expect(seen).toEqual(heard);
  });

  it('counts an installed update as installed even when releasing the channel fails', async () => {
    const shell = fakeShellBridge();
    shell.answer('updater:download_and_install', async () => null);
    const listen = shell.listen.bind(shell);
    shell.listen = async (event, handler) => {
      await listen(event, handler);
      return () => Promise.reject('event:unlisten failed');
    };
    await expect(new ShellBackend(shell).installLauncherUpdate('0.7.0', () => {})).resolves.toBeNull();
  });

  it('releases the channel of a failed install, and listens on a new one for the next try', async () => {
    const shell = fakeShellBridge();
    shell.answer('updater:download_and_install', () => Promise.reject('The update signature does not hold'));
    const backend = new ShellBackend(shell);
    await expect(backend.installLauncherUpdate('0.7.0', () => {})).rejects.toBe('The update signature does not hold');
    const [first] = shell.calls.filter((c) => c.name === 'listen');
    expect(shell.listening(first!.args!.event as string)).toBe(false);

    const heard: LauncherProgress[] = [];
    shell.answer('updater:download_and_install', async () => {
      // A late event of the first attempt is not news of this one.
      shell.emit(first!.args!.event as string, { event: 'Finished' });
      return null;
    });
    await backend.installLauncherUpdate('0.7.0', (progress) => heard.push(progress));
    const channels = shell.calls.filter((c) => c.name === 'updater:download_and_install').map((c) => c.args!.channel);
    expect(new Set(channels).size).toBe(2);
    expect(heard).toEqual([]);
  });

  it('restarts without arguments and does not wait for an answer it never gets', async () => {
    const shell = shellAnswering(['process:restart'], () => new Promise(() => {}));
    let answered = false;
    void new ShellBackend(shell).restartLauncher().then(() => (answered = true));
    await letRejectionsSurface();
    expect(shell.calls).toEqual([{ name: 'process:restart' }]);
    expect(answered).toBe(false);
  });
});

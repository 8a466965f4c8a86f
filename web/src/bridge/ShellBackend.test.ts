import { describe, expect, it, vi } from 'vitest';
import type { Settings, SyncProgress } from '../records/types';
import type { Backend } from './Backend';
import { ShellBackend } from './ShellBackend';
import type { ShellBridge } from './shell';

// Records what the backend sends and answers every call with `answer`.
function recordingShell(answer: () => Promise<unknown> = () => Promise.resolve('answer')) {
  const invoke = vi.fn<ShellBridge['invoke']>(answer);
  const unlisten = vi.fn(() => Promise.resolve(null));
  const listen = vi.fn<ShellBridge['listen']>(() => Promise.resolve(unlisten));
  return { shell: { invoke, listen }, invoke, listen, unlisten };
}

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
  ])('$why', async ({ call, sent }) => {
    const { shell, invoke } = recordingShell();
    await expect(call(new ShellBackend(shell))).resolves.toBe('answer');
    expect(invoke.mock.calls).toEqual([sent]);
  });

  it.each([
    { why: "the launcher's one line of text", error: 'Invalid game id' },
    { why: 'an exception of the web view', error: new DOMException('could not be cloned', 'DataCloneError') },
    { why: 'a value that is neither', error: 42 },
  ])('passes a rejection on as it is: $why', async ({ error }) => {
    const backend = new ShellBackend(recordingShell(() => Promise.reject(error)).shell);
    await expect(backend.fetchGames()).rejects.toBe(error);
    await expect(backend.startSync('moss-harbor', '', { token: null })).rejects.toBe(error);
    await expect(backend.pickFolder()).rejects.toBe(error);
  });
});

describe('ShellBackend window controls', () => {
  it.each([
    { op: 'minimize', sent: 'window:minimize' },
    { op: 'toggleMaximize', sent: 'window:toggle_maximize' },
    { op: 'close', sent: 'window:close' },
  ] as const)('$op sends $sent, answers nothing and swallows a refusal', async ({ op, sent }) => {
    const { shell, invoke } = recordingShell(() => Promise.reject(`Shell operation ${sent} is not allowed`));
    const backend = new ShellBackend(shell);
    // Detached, as a click handler would get it.
    const control = backend[op];
    expect(control()).toBeUndefined();
    expect(invoke.mock.calls).toEqual([[sent]]);
    // An unhandled rejection would fail the run.
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
});

describe('ShellBackend progress subscription', () => {
  it('resolves only once the shell has registered, with the shell\'s own unlisten', async () => {
    let registered: (unlisten: () => Promise<unknown>) => void = () => {};
    const { shell, listen } = recordingShell();
    listen.mockReturnValue(new Promise((resolve) => (registered = resolve)));
    const heard: SyncProgress[] = [];
    let settled = false;
    const subscribing = new ShellBackend(shell).onProgress((p) => heard.push(p)).then((stop) => {
      settled = true;
      return stop;
    });
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(settled).toBe(false);

    const unlisten = () => Promise.resolve(null);
    registered(unlisten);
    expect(await subscribing).toBe(unlisten);

    const [[event, handler]] = listen.mock.calls as [[string, (payload: unknown) => void]];
    expect(event).toBe('sync-progress');
    const payload = { gameId: 'moss-harbor', phase: 'downloading', doneBytes: 1, totalBytes: 2, speedBps: 3, file: 'a', message: null };
    handler(payload);
    expect(heard).toEqual([payload]);
  });

  it('passes a refused subscription on', async () => {
    const { shell, listen } = recordingShell();
    listen.mockReturnValue(Promise.reject('event:listen needs an event name'));
    await expect(new ShellBackend(shell).onProgress(() => {})).rejects.toBe('event:listen needs an event name');
  });
});

describe('ShellBackend folder choice', () => {
  it('asks for exactly one folder, titled in the active language', async () => {
    const { shell, invoke } = recordingShell(() => Promise.resolve('/home/you/Games'));
    expect(await new ShellBackend(shell).pickFolder()).toBe('/home/you/Games');
    expect(invoke.mock.calls).toEqual([
      ['dialog:open', { directory: true, multiple: false, title: 'Choose where Quillmarsh installs games' }],
    ]);
  });

  it.each([
    { why: 'a cancelled dialog answers null', answer: null },
    { why: 'no answer at all', answer: undefined },
    { why: 'a list of paths is not one folder', answer: ['/a', '/b'] },
    { why: 'a number is not a path', answer: 7 },
  ])('gives null when the dialog gives anything but a text: $why', async ({ answer }) => {
    const { shell } = recordingShell(() => Promise.resolve(answer));
    expect(await new ShellBackend(shell).pickFolder()).toBeNull();
  });
});

import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeShellBridge } from '../test/fakeShellIpc';

afterEach(() => {
  delete window.__QUILLMARSH_IPC__;
  vi.resetModules();
});

describe('the backend is chosen once, when the script loads', () => {
  it('answers from the shell when the shell injected its object', async () => {
    const shell = fakeShellBridge();
    shell.answer('get_settings', async () => ({ installDir: '/srv/games' }));
    window.__QUILLMARSH_IPC__ = shell;
    const bridge = await import('./index');
    expect(bridge.inShell).toBe(true);
    expect(bridge.backend).toBeInstanceOf(bridge.ShellBackend);
    expect(bridge.backend.canUpdateLauncher).toBe(true);
    expect(await bridge.backend.getSettings()).toEqual({ installDir: '/srv/games' });
  });

  it('answers from the preview in an ordinary browser', async () => {
    const bridge = await import('./index');
    expect(bridge.inShell).toBe(false);
    expect(bridge.backend).toBeInstanceOf(bridge.PreviewBackend);
    expect(bridge.backend.canUpdateLauncher).toBe(false);
    expect(await bridge.backend.getSettings()).toMatchObject({ installDir: '/home/you/QVX Games' });
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SyncProgress } from '../records/types';
import { PreviewBackend } from './PreviewBackend';

const GIB = 1_073_741_824;
const QUARTER_OF_RATE = 11_010_048;
// The fourth sample game: 0.35 GiB, latest "1.0.3", installed at "1.0.1".
const SMALL = 'driftlight';
const SMALL_SIZE = 0.35 * GIB;

async function withReports() {
  const preview = new PreviewBackend();
  const reports: SyncProgress[] = [];
  await preview.onProgress((progress) => reports.push(progress));
  return { preview, reports };
}

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-12-17T10:00:00Z') });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('the preview download', () => {
  it('reports downloading 34 times, then done on the 35th tick with every byte', async () => {
    const { preview, reports } = await withReports();
    await preview.startSync(SMALL, 'Driftlight', { token: null });
    await vi.advanceTimersByTimeAsync(0);
    expect(reports).toEqual([]);

    await vi.advanceTimersByTimeAsync(34 * 250);
    expect(reports.map((r) => r.phase)).toEqual(Array(34).fill('downloading'));
    expect(reports[0]).toMatchObject({ gameId: SMALL, doneBytes: QUARTER_OF_RATE, totalBytes: SMALL_SIZE, file: 'assets/world.pak', message: null });
    for (const report of reports) {
      expect(report.speedBps).toBeGreaterThanOrEqual(0.85 * 44_040_192);
      expect(report.speedBps).toBeLessThanOrEqual(1.15 * 44_040_192);
    }

    await vi.advanceTimersByTimeAsync(249);
    expect(reports).toHaveLength(34);
    await vi.advanceTimersByTimeAsync(1);
    expect(Date.now() - new Date('2026-12-17T10:00:00Z').getTime()).toBe(8_750);
    expect(reports).toHaveLength(35);
    expect(reports[34]).toEqual({
      gameId: SMALL,
      phase: 'done',
      doneBytes: SMALL_SIZE,
      totalBytes: SMALL_SIZE,
      speedBps: 0,
      file: 'assets/world.pak',
      message: null,
    });
    expect(reports[34]).not.toHaveProperty('code');
    expect(reports[34]).not.toHaveProperty('outcome');

    // The timer is gone and the game is now installed at its latest version.
    await vi.advanceTimersByTimeAsync(5_000);
    expect(reports).toHaveLength(35);
    const installed = (await preview.getInstalled()).find((game) => game.gameId === SMALL);
    expect(installed?.version).toBe('1.0.3');
  });

  // Each row drives the preview, then lets `after` ms pass and reads every report made.
  it.each([
    {
      why: 'a second start of a running game runs no second simulation',
      steps: async (p: PreviewBackend) => {
        await p.startSync(SMALL, '', { token: null });
        await p.startSync(SMALL, '', { token: null });
      },
      after: 250,
      reports: [{ phase: 'downloading', doneBytes: QUARTER_OF_RATE }],
    },
    {
      why: 'pause keeps the count and a new start continues from it',
      steps: async (p: PreviewBackend) => {
        await p.startSync(SMALL, '', { token: null });
        await vi.advanceTimersByTimeAsync(500);
        await p.pauseSync(SMALL);
        await vi.advanceTimersByTimeAsync(1_000);
        await p.startSync(SMALL, '', { token: null });
      },
      after: 250,
      reports: [
        { phase: 'downloading', doneBytes: QUARTER_OF_RATE },
        { phase: 'downloading', doneBytes: 2 * QUARTER_OF_RATE },
        { phase: 'paused', doneBytes: 2 * QUARTER_OF_RATE, totalBytes: SMALL_SIZE, speedBps: 0, file: '' },
        { phase: 'downloading', doneBytes: 3 * QUARTER_OF_RATE },
      ],
    },
    {
      why: 'cancel forgets the count and a new start begins from nothing',
      steps: async (p: PreviewBackend) => {
        await p.startSync(SMALL, '', { token: null });
        await vi.advanceTimersByTimeAsync(500);
        await p.cancelSync(SMALL);
        await p.startSync(SMALL, '', { token: null });
      },
      after: 250,
      reports: [
        { phase: 'downloading', doneBytes: QUARTER_OF_RATE },
        { phase: 'downloading', doneBytes: 2 * QUARTER_OF_RATE },
        { phase: 'cancelled', doneBytes: 0, totalBytes: 0, speedBps: 0, file: '' },
        { phase: 'downloading', doneBytes: QUARTER_OF_RATE },
      ],
    },
    {
      why: 'pause when nothing runs still reports, with the game size',
      steps: (p: PreviewBackend) => p.pauseSync(SMALL),
      after: 1_000,
      reports: [{ phase: 'paused', doneBytes: 0, totalBytes: SMALL_SIZE, speedBps: 0 }],
    },
    {
      why: 'pause and cancel of an unknown game report zeros',
      steps: async (p: PreviewBackend) => {
        await p.pauseSync('no-such-game');
        await p.cancelSync('no-such-game');
      },
      after: 1_000,
      reports: [
        { gameId: 'no-such-game', phase: 'paused', doneBytes: 0, totalBytes: 0 },
        { gameId: 'no-such-game', phase: 'cancelled', doneBytes: 0, totalBytes: 0 },
      ],
    },
    {
      why: 'a start of an unknown game does nothing',
      steps: (p: PreviewBackend) => p.startSync('no-such-game', '', { token: null }),
      after: 10_000,
      reports: [],
    },
  ])('$why', async ({ steps, after, reports: expected }) => {
    const { preview, reports } = await withReports();
    await steps(preview);
    await vi.advanceTimersByTimeAsync(after);
    expect(reports).toHaveLength(expected.length);
    expected.forEach((want, i) => expect(reports[i]).toMatchObject(want));
  });

  it('reports to listeners in subscription order, and not after they unsubscribe', async () => {
    const preview = new PreviewBackend();
    const heard: string[] = [];
    await preview.onProgress(() => heard.push('first'));
    const stop = await preview.onProgress(() => heard.push('second'));
    await preview.onProgress(() => heard.push('third'));
    await preview.pauseSync(SMALL);
    stop();
    await preview.pauseSync(SMALL);
    expect(heard).toEqual(['first', 'second', 'third', 'first', 'third']);
  });
});

describe('the preview answers', () => {
  it('starts with one game up to date and one with an update, in the preview folder', async () => {
    const installed = await new PreviewBackend().getInstalled();
    expect(installed).toEqual([
      expect.objectContaining({ gameId: 'paper-comets', version: '3.0.1', installPath: '/home/you/QVX Games/paper-comets', executable: 'Game.exe', sizeBytes: 0.8 * GIB }),
      expect.objectContaining({ gameId: SMALL, title: 'Driftlight', version: '1.0.1', installPath: '/home/you/QVX Games/driftlight', sizeBytes: SMALL_SIZE }),
    ]);
    expect(installed[0]!.installedAt).toBe(Math.floor(Date.now() / 1000));
  });

  it('offers the five sample games the screens rely on', async () => {
    const games = (await new PreviewBackend().fetchGames()) as { sizeBytes: number; genre: string; updatedAt: string; coverUrl: string; heroUrl: string; latestVersion: string }[];
    expect(games.map((g) => g.sizeBytes)).toEqual([6.4 * GIB, 2.1 * GIB, 0.8 * GIB, 0.35 * GIB, 1.4 * GIB]);
    expect(new Set(games.map((g) => g.genre)).size).toBe(5);
    expect(games[3]!.latestVersion).toBe('1.0.3');
    for (const game of games) {
      expect(game).toMatchObject({ coverUrl: '', heroUrl: '' });
      expect(game.updatedAt >= '2026-07-01' && game.updatedAt < '2027-01-01').toBe(true);
    }
  });

  it.each([
    { why: 'an installed game with an update', gameId: SMALL, size: {from: '1.0.1', to: '1.0.3', downloadBytes: 22_548_578, totalBytes: SMALL_SIZE} },
    { why: 'a game not installed updates from nothing', gameId: 'glasswing', size: {from: '', to: '2.4.0', downloadBytes: Math.round(6.4 * GIB * 0.06)} },
    { why: 'an unknown game has no size', gameId: 'no-such-game', size: {from: '', to: '', downloadBytes: 0, totalBytes: 0} },
  ])('updateSize: $why', async ({ gameId, size }) => {
    expect(await new PreviewBackend().updateSize(gameId, 'token')).toEqual(
      expect.objectContaining({ changed: 3, added: 1, removed: 0, ...size }),
    );
  });

  it.each([
    { why: 'the game with a release list gets it, newest first', gameId: SMALL, versions: ['1.0.3', '1.0.2', '1.0.1'] },
    { why: 'another sample game gets one entry made from the game', gameId: 'hollow-keep', versions: ['1.7.2'] },
    { why: 'an unknown id gets none', gameId: 'no-such-game', versions: [] },
  ])('fetchReleases: $why', async ({ gameId, versions }) => {
    const releases = (await new PreviewBackend().fetchReleases(gameId)) as { version: string }[];
    expect(releases.map((r) => r.version)).toEqual(versions);
  });

  it('makes the single release from the game itself', async () => {
    expect(await new PreviewBackend().fetchReleases('hollow-keep')).toEqual([
      { version: '1.7.2', notes: 'The well can be dug deeper.', sizeBytes: 2.1 * GIB, publishedAt: '2026-10-05T14:30:00Z' },
    ]);
  });

  it('keeps saved settings until the page reloads', async () => {
    const preview = new PreviewBackend();
    expect(await preview.getSettings()).toEqual({ serverUrl: 'http://localhost:8080', installDir: '/home/you/QVX Games', autoUpdate: true });
    const changed = { serverUrl: 'http://localhost:8080', installDir: '/srv/games', autoUpdate: false };
    expect(await preview.saveSettings(changed)).toEqual(changed);
    expect(await preview.getSettings()).toEqual(changed);
    expect(await new PreviewBackend().getSettings()).toMatchObject({ installDir: '/home/you/QVX Games' });
  });

  it('forgets an uninstalled game', async () => {
    const preview = new PreviewBackend();
    await preview.uninstall(SMALL);
    expect((await preview.getInstalled()).map((g) => g.gameId)).toEqual(['paper-comets']);
  });

  it('refuses to launch with a plain text', async () => {
    await expect(new PreviewBackend().launch(SMALL, 'token')).rejects.toBe(
      'Games can only be started from the QVX app, not from the browser preview.',
    );
  });

  it('answers the shell-only operations with nothing', async () => {
    const preview = new PreviewBackend();
    expect(await preview.pickFolder()).toBeNull();
    expect(await preview.fetchSiteCatalog('https://quillmarsh-games.test')).toBe('');
    expect([preview.minimize(), preview.toggleMaximize(), preview.close()]).toEqual([undefined, undefined, undefined]);
  });

  it('cannot update the launcher: no version, no update, and an install reports nothing', async () => {
    const preview = new PreviewBackend();
    const heard: unknown[] = [];
    expect(preview.canUpdateLauncher).toBe(false);
    expect(await preview.launcherVersion()).toBe('');
    expect(await preview.checkLauncherUpdate(30_000)).toBeNull();
    await expect(preview.installLauncherUpdate('0.7.0', (progress) => heard.push(progress))).resolves.toBeNull();
    await expect(preview.restartLauncher()).resolves.toBeNull();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(heard).toEqual([]);
  });

  it('opens a web address in a new context without an opener, normalised', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await expect(new PreviewBackend().openUrl('HTTPS://Example.test/account.html')).resolves.toBeNull();
    expect(open).toHaveBeenCalledWith('https://example.test/account.html', '_blank', 'noopener');
  });

  it.each([
    { url: 'javascript:alert(document.domain)', error: 'Only web addresses can be opened', why: 'a script address would run with the page' },
    { url: 'file:///etc/passwd', error: 'Only web addresses can be opened', why: 'not a web address' },
    { url: 'account page', error: 'That address is not valid', why: 'not an address' },
  ])('refuses to open $url like the launcher: $why', async ({ url, error }) => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await expect(new PreviewBackend().openUrl(url)).rejects.toBe(error);
    expect(open).not.toHaveBeenCalled();
  });
});

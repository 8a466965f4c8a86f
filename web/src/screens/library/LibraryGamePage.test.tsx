import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installedOnlyGame } from '../../records/findGame';
import type { Game, Library } from '../../records/types';
import { BackendContext } from '../../state/useBackend';
import { actionCalls, fakeActions } from '../../test/fakeActions';
import { fakeBackend } from '../../test/fakeBackend';
import { cleanup, render } from '../../test/render';
import { testEntry, testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { LibraryGamePage } from './LibraryGamePage';

afterEach(cleanup);

const settings = { serverUrl: 'https://api.example.com', installDir: '/home/you/QVX Games', autoUpdate: true };
const MB = 1024 * 1024;

const moss = testGame('moss', {
  title: 'Moss Lantern',
  tagline: 'A lamp in the bog',
  description: 'Walk the marsh.\nFind the light.',
  developer: 'Quillmarsh Studio',
  genre: 'Adventure',
  latestVersion: '1.2.0',
  sizeBytes: 300 * MB,
  releaseNotes: 'New map',
  updatedAt: '2026-11-30',
});

async function show(game: Game, library: Partial<Library>) {
  const actions = fakeActions();
  const onBack = vi.fn();
  const backend = fakeBackend(settings);
  const { container } = render(
    <BackendContext value={backend}>
      <LibraryGamePage game={game} library={testLibrary({ games: [moss], ...library })} actions={actions} onBack={onBack} />
    </BackendContext>,
  );
  await act(async () => {});
  const $ = (selector: string) => container.querySelector<HTMLElement>(selector);
  const rows = (selector: string) =>
    [...container.querySelectorAll(`${selector} > div`)].map((row) => `${row.querySelector('dt')!.textContent}: ${row.querySelector('dd')!.textContent}`);
  const deckButtons = () => [...container.querySelectorAll<HTMLButtonElement>('.deck button')].map((button) => button.textContent || button.getAttribute('aria-label'));
  return { container, actions, onBack, backend, $, rows, deckButtons, status: () => $('.play-progress') };
}

const installedAt = (version: string) => new Map([['moss', { ...testInstalled('moss', version), sizeBytes: 280 * MB }]]);

describe('LibraryGamePage', () => {
  it('a ready game: hero back to the library, Play, its figures, patch notes before the description, and its facts', async () => {
    const page = await show(moss, { installed: installedAt('1.2.0') });
    expect([page.$('h1')!.textContent, page.$('.game-hero .back')!.textContent]).toEqual(['Moss Lantern', 'Library']);
    act(() => page.$('.game-hero .back')!.click());
    expect(page.onBack).toHaveBeenCalledTimes(1);
    expect(page.deckButtons()).toEqual(['Play', 'Manage']);
    expect(page.rows('.figures')).toEqual(['Installed: Version 1.2.0', 'Size on disk: 280.0 MB']);
    expect(page.status()).toBeNull();
    expect([...page.container.querySelectorAll('.game-main > section > h2')].map((h) => h.textContent)).toEqual(['Updates and patch notes', 'About']);
    expect(page.$('.about p')!.textContent).toBe('Walk the marsh.\nFind the light.');
    expect(page.rows('.facts')).toEqual([
      'Developer: Quillmarsh Studio',
      'Genre: Adventure',
      'Latest version: 1.2.0',
      `Last updated: ${new Intl.DateTimeFormat('en', { year: 'numeric', month: 'short', day: 'numeric' }).format(new Date(2026, 10, 30))}`,
      'Installed in: /home/you/QVX Games/moss',
    ]);
    expect(page.backend.log).toContain('fetch_releases moss');
  });

  it('a queued update: Play at the installed version, the update row and the queued line', async () => {
    const page = await show(moss, {
      installed: installedAt('1.0.0'),
      progress: new Map([['moss', testEntry('queued', { gameId: 'moss' })]]),
      updateSizes: new Map([['moss', 12 * MB]]),
    });
    expect(page.deckButtons()).toEqual(['Queued', 'Play 1.0.0', 'Manage']);
    expect(page.rows('.figures')).toEqual(['Installed: Version 1.0.0', 'Size on disk: 280.0 MB', 'Update: 1.2.0, 12.0 MB']);
    expect([page.status()!.className, page.status()!.textContent]).toEqual(['play-progress queued', 'Queued. Starts when the current download finishes.']);
    act(() => page.container.querySelectorAll<HTMLButtonElement>('.deck > button')[1]!.click());
    expect(actionCalls(page.actions)).toEqual([['launch', 'moss']]);
  });

  it.each([
    { why: 'update with its size unknown', version: '1.0.0', sizes: [], buttons: ['Update', 'Play 1.0.0', 'Manage'], update: 'Update: 1.2.0' },
    { why: 'update with its size known', version: '1.0.0', sizes: [['moss', 2 * MB]], buttons: ['Update 2.0 MB', 'Play 1.0.0', 'Manage'], update: 'Update: 1.2.0, 2.0 MB' },
    { why: 'no update when current', version: '1.2.0', sizes: [], buttons: ['Play', 'Manage'], update: null },
  ] as { why: string; version: string; sizes: [string, number][]; buttons: string[]; update: string | null }[])('$why', async ({ version, sizes, buttons, update }) => {
    const page = await show(moss, { installed: installedAt(version), updateSizes: new Map(sizes) });
    expect(page.deckButtons()).toEqual(buttons);
    expect(page.rows('.figures')[2] ?? null).toBe(update);
  });

  it('a download in progress: the bar, bytes and what it is doing; the gear stays', async () => {
    const entry = testEntry('downloading', { gameId: 'moss', doneBytes: 75 * MB, totalBytes: 300 * MB, speedBps: 0 });
    const page = await show(moss, { progress: new Map([['moss', entry]]) });
    expect(page.rows('.figures')).toEqual(['Download size: 300.0 MB', 'Latest version: 1.2.0']);
    expect(page.status()!.className).toBe('play-progress downloading');
    expect((page.$('.play-progress .bar > span') as HTMLElement).style.width).toBe('25%');
    expect(page.$('.play-progress p')!.textContent).toBe('75.0 MB of 300.0 MB, 0 MB/s');
    expect(page.deckButtons()).toEqual(['Pause, 25%', 'Manage']);
    expect(page.rows('.facts').some((row) => row.startsWith('Installed in'))).toBe(false);
  });

  it('an installed game the server no longer lists: ready, its figures and where it lies', async () => {
    const record = { ...testInstalled('gone', '0.9.1'), title: 'Old Hollow', sizeBytes: 5 * MB };
    const installed = new Map([['gone', record]]);
    const page = await show(installedOnlyGame(record), { installed });
    expect(page.$('h1')!.textContent).toBe('Old Hollow');
    expect(page.deckButtons()).toEqual(['Play', 'Manage']);
    expect(page.rows('.figures')).toEqual(['Installed: Version 0.9.1', 'Size on disk: 5.0 MB']);
    expect(page.rows('.facts')).toEqual(['Latest version: 0.9.1', 'Installed in: /home/you/QVX Games/gone']);
    expect([page.$('.about'), page.status()]).toEqual([null, null]);
  });
});

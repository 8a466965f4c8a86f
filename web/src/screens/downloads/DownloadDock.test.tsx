import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ProgressEntry } from '../../records/types';
import { cleanup, render } from '../../test/render';
import { testEntry, testGame, testLibrary } from '../../test/testRecords';
import { DownloadDock } from './DownloadDock';

afterEach(cleanup);

const MiB = 1024 ** 2;
const games = ['A', 'B', 'C', 'D'].map((id) => testGame(id, { title: `Title ${id}`, accent: '#123456' }));
const entry = (gameId: string, phase: ProgressEntry['phase'], more: Partial<ProgressEntry> = {}) =>
  testEntry(phase, { gameId, totalBytes: 100 * MiB, ...more });
const queuedPair = [entry('C', 'queued', { queuedAt: 20 }), entry('D', 'queued', { queuedAt: 10, doneBytes: 15 * MiB })];

function show(entries: ProgressEntry[]) {
  const callbacks = { onDownloads: vi.fn(), onPause: vi.fn(), onResume: vi.fn() };
  const library = testLibrary({
    games,
    progress: new Map(entries.map((e) => [e.gameId, e])),
  });
  const { container } = render(<DownloadDock library={library} {...callbacks} />);
  const dock = container.querySelector<HTMLElement>('.dock');
  const main = dock?.querySelector<HTMLButtonElement>('button.dock-main');
  const others = dock ? [...dock.querySelectorAll<HTMLButtonElement>('button:not(.dock-main)')] : [];
  return { dock, main, others, callbacks };
}

describe('DownloadDock', () => {
  it.each([
    {
      why: 'a download with two games waiting',
      entries: [...queuedPair, entry('A', 'downloading', { doneBytes: 40 * MiB, speedBps: 2 * MiB })],
      phase: 'downloading', title: 'Downloading Title A', line: '40% · 2.0 MB/s · 2 more queued', cover: 'Title A', width: '40%',
      button: 'Pause', call: ['onPause', 'A'],
    },
    {
      why: 'an install, which cannot be paused',
      entries: [entry('A', 'installing', { doneBytes: 97 * MiB })],
      phase: 'installing', title: 'Downloading Title A', line: '97%', cover: 'Title A', width: '97%', button: null, call: null,
    },
    {
      why: 'an active download still at zero speed leaves the speed out',
      entries: [entry('A', 'preparing')],
      phase: 'preparing', title: 'Downloading Title A', line: '0%', cover: 'Title A', width: '0%', button: 'Pause', call: ['onPause', 'A'],
    },
    {
      why: 'a paused game with two waiting',
      entries: [...queuedPair, entry('B', 'paused', { doneBytes: 30 * MiB })],
      phase: 'paused', title: 'Paused: Title B', line: '30% · 2 more queued', cover: 'Title B', width: '30%',
      button: 'Resume', call: ['onResume', 'B'],
    },
    {
      why: 'a stopped game',
      entries: [entry('B', 'error', { doneBytes: 55 * MiB, message: 'Disk full' })],
      phase: 'error', title: 'Stopped: Title B', line: '55%', cover: 'Title B', width: '55%', button: 'Try again', call: ['onResume', 'B'],
    },
    {
      why: 'two waiting: the one queued first, second in the map, is shown',
      entries: queuedPair,
      phase: 'queued', title: '2 queued', line: '15%', cover: 'Title D', width: '15%', button: null, call: null,
    },
  ])('$why', ({ entries, phase, title, line, cover, width, button, call }) => {
    const { dock, main, others, callbacks } = show(entries);
    expect(dock!.className).toBe(`dock ${phase}`);
    expect(dock!.style.getPropertyValue('--accent')).toBe('#123456');
    expect([main!.querySelector('.dock-title')!.textContent, main!.querySelector('.dock-line')!.textContent]).toEqual([title, line]);
    expect(main!.getAttribute('title')).toBe('Manage downloads');
    const picture = main!.querySelector('.dock-cover')!;
    expect([picture.getAttribute('aria-hidden'), picture.querySelector('svg')!.getAttribute('aria-label')]).toEqual(['true', `${cover} cover`]);
    const bar = dock!.querySelector('.dock-bar') as HTMLElement;
    expect([bar.getAttribute('aria-hidden'), (bar.firstElementChild as HTMLElement).style.width]).toEqual(['true', width]);

    act(() => main!.click());
    expect(callbacks.onDownloads).toHaveBeenCalledTimes(1);
    expect(others.map((b) => b.getAttribute('aria-label') ?? b.textContent)).toEqual(button ? [button] : []);
    for (const other of others) act(() => other.click());
    const calls = Object.entries(callbacks).flatMap(([name, fn]) => (name === 'onDownloads' ? [] : fn.mock.calls.map((args) => [name, ...args])));
    expect(calls).toEqual(call ? [call] : []);
  });

  it('names its pause button and explains it in a tooltip', () => {
    const [pause] = show([entry('A', 'downloading')]).others;
    expect([pause!.getAttribute('aria-label'), pause!.getAttribute('title'), pause!.querySelector('svg')!.getAttribute('aria-hidden')]).toEqual([
      'Pause',
      'Pause',
      'true',
    ]);
  });

  it.each([
    { why: 'nothing in the queue', entries: [] },
    { why: 'the game to show does not resolve', entries: [entry('gone', 'downloading'), entry('A', 'queued')] },
    { why: 'a held game that does not resolve', entries: [entry('gone', 'paused'), entry('A', 'queued')] },
  ])('is not shown with $why', ({ entries }) => {
    expect(show(entries).dock).toBeNull();
  });
});

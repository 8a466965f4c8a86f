import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CompletionEntry, Library, ProgressEntry } from '../../records/types';
import { actionCalls, fakeActions } from '../../test/fakeActions';
import { cleanup, render } from '../../test/render';
import { testEntry, testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { DownloadsPage } from './DownloadsPage';

afterEach(cleanup);

const MiB = 1024 ** 2;
const AT = new Date(2026, 11, 17, 21, 5).getTime();
const clock = (at: number) => new Date(at).toLocaleTimeString('en', { hour: '2-digit', minute: '2-digit' });

const titles: Record<string, string> = { a: 'Zephyr Run', b: 'Alder Lake', c: 'Cinder', d: 'Dune Post', e: 'Ember', f: 'Fable', g: 'Glasswing', h: 'Harbor' };
const games = Object.entries(titles).map(([id, title]) => testGame(id, { title, latestVersion: '2.0.0', sizeBytes: 10 * MiB }));
const entry = (gameId: string, phase: ProgressEntry['phase'], more: Partial<ProgressEntry> = {}) =>
  testEntry(phase, { gameId, totalBytes: 100 * MiB, ...more });
const progressOf = (entries: ProgressEntry[]) => new Map(entries.map((e) => [e.gameId, e]));

function show(more: Partial<Library>) {
  const actions = fakeActions();
  const onBrowse = vi.fn();
  const library = testLibrary({ games, ...more });
  const { container } = render(<DownloadsPage library={library} actions={actions} onBrowse={onBrowse} />);
  const page = container.querySelector<HTMLElement>('section.page.downloads')!;
  const sections = () =>
    [...page.querySelectorAll('section.dl-section')].map((section) => ({
      title: section.querySelector('h2')!.textContent,
      rows: [...section.querySelectorAll('li.dl-row')].map((row) => [
        row.querySelector('.dl-row-title')!.textContent,
        row.querySelector('.dl-row-middle')!.textContent,
        [...row.querySelectorAll('.dl-row-end button')].map((b) => b.textContent),
      ]),
    }));
  const button = (scope: Element, name: string) => [...scope.querySelectorAll('button')].find((b) => b.textContent === name)!;
  return { page, sections, button, actions, onBrowse };
}

describe('DownloadsPage', () => {
  it('lists the running sync, then what waits, what is held, what can update and what finished', () => {
    const { page, sections } = show({
      installed: new Map([
        ['a', testInstalled('a', '1.0.0')],
        ['b', testInstalled('b', '1.0.0')],
        ['g', testInstalled('g', '2.0.0')],
        ['c', testInstalled('c', '1.0.0')],
      ]),
      updateSizes: new Map([['b', 5 * MiB]]),
      progress: progressOf([
        entry('c', 'queued', { queuedAt: 30 }),
        entry('gone', 'queued', { queuedAt: 5 }),
        entry('f', 'error', { doneBytes: 10 * MiB, message: 'Could not reach the server' }),
        entry('h', 'downloading', { doneBytes: 50 * MiB, speedBps: MiB }),
        entry('d', 'queued', { queuedAt: 10 }),
        entry('e', 'paused', { doneBytes: 30 * MiB }),
      ]),
      // Cinder finished earlier in this run and is queued again: it is listed once, as waiting.
      completed: [
        { gameId: 'c', message: 'Cinder is verified.', at: AT },
        { gameId: 'g', message: 'Glasswing is installed.', at: AT },
      ],
    });
    expect(page.querySelector('.current-download h1')!.textContent).toBe('Harbor');
    expect(page.querySelector('.downloads-head, .downloads-empty')).toBeNull();
    expect(sections()).toEqual([
      {
        // The unresolved game counts but has no row.
        title: 'Up next (3)',
        rows: [
          ['Dune Post', 'Install 2.0.0, 10.0 MB', ['Remove']],
          ['Cinder', 'Update 1.0.0 to 2.0.0', ['Remove']],
        ],
      },
      {
        title: 'Paused',
        rows: [
          ['Fable', '10%, 10.0 MB of 100.0 MB. Could not reach the server', ['Try again', 'Cancel']],
          ['Ember', '30%, 30.0 MB of 100.0 MB. Paused', ['Resume', 'Cancel']],
        ],
      },
      {
        title: 'Updates available (2)',
        rows: [
          ['Alder Lake', 'Update 1.0.0 to 2.0.0, 5.0 MB to download', ['Update 5.0 MB']],
          ['Zephyr Run', 'Update 1.0.0 to 2.0.0', ['Update']],
        ],
      },
      { title: 'Completed', rows: [['Glasswing', `Glasswing is installed. ${clock(AT)}`, ['Play']]] },
    ]);
  });

  it('sends each row\'s and each heading\'s button to its action', () => {
    const { page, button, actions } = show({
      installed: new Map([['a', testInstalled('a', '1.0.0')]]),
      progress: progressOf([entry('d', 'queued', { queuedAt: 1 }), entry('e', 'paused', { doneBytes: MiB })]),
    });
    const [waiting, held, updates] = page.querySelectorAll('section.dl-section');
    act(() => button(waiting!, 'Remove').click());
    act(() => button(held!, 'Resume').click());
    act(() => button(held!, 'Cancel').click());
    act(() => button(updates!, 'Update all').click());
    act(() => (held!.querySelector('button.dl-row-art') as HTMLButtonElement).click());
    expect(actionCalls(actions)).toEqual([
      ['open', 'e'],
      // "Resume" is the held game's action button: the same install as everywhere else.
      ['install', 'e'],
      ['updateAll', undefined],
      ['dequeue', 'd'],
      ['cancel', 'e'],
    ]);
  });

  it.each([
    { why: 'nothing at all', progress: [], completed: [], idle: 'Nothing is downloading right now.', empty: true, sections: [] },
    { why: 'only a queued game', progress: [entry('d', 'queued')], completed: [], idle: 'Starting the next download', empty: false, sections: ['Up next (1)'] },
    {
      why: 'a running game that no longer resolves',
      progress: [entry('gone', 'downloading')],
      completed: [],
      idle: 'Nothing is downloading right now.',
      empty: false,
      sections: [],
    },
    {
      why: 'only finished games',
      progress: [],
      completed: [{ gameId: 'g', message: 'Glasswing is installed.', at: AT }],
      idle: 'Nothing is downloading right now.',
      empty: false,
      sections: ['Completed'],
    },
  ] as { why: string; progress: ProgressEntry[]; completed: CompletionEntry[]; idle: string; empty: boolean; sections: string[] }[])(
    'with $why: the heading and "$idle"',
    ({ progress, completed, idle, empty, sections: titles }) => {
      const { page, sections, button, onBrowse } = show({ progress: progressOf(progress), completed });
      expect(page.querySelector('.current-download')).toBeNull();
      const head = page.querySelector('.downloads-head')!;
      expect([head.querySelector('h1')!.textContent, head.querySelector('p')!.textContent]).toEqual(['Downloads', idle]);
      expect(sections().map((s) => s.title)).toEqual(titles);
      const emptyText = page.querySelector('.downloads-empty');
      expect(emptyText?.querySelector('p')!.textContent ?? null).toBe(empty ? 'Installs and updates appear here while they run.' : null);
      if (empty) {
        act(() => button(emptyText!, 'Browse the store').click());
        expect(onBrowse).toHaveBeenCalledTimes(1);
      }
    },
  );

  it('keeps a completion sentence\'s line breaks', () => {
    const { page } = show({ completed: [{ gameId: 'g', message: 'Glasswing is updated.\nWelcome back.', at: AT }] });
    const middle = page.querySelector('.dl-row-middle p') as HTMLElement;
    expect([middle.textContent, middle.style.whiteSpace]).toEqual([`Glasswing is updated.\nWelcome back. ${clock(AT)}`, 'pre-line']);
  });
});

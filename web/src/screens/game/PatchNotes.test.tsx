import { act, type ReactNode } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import type { Game } from '../../records/types';
import { BackendContext } from '../../state/useBackend';
import { deferred } from '../../test/deferred';
import { fakeBackend, type Answers } from '../../test/fakeBackend';
import { cleanup, render } from '../../test/render';
import { testGame } from '../../test/testRecords';
import { PatchNotes, type PatchNotesProps } from './PatchNotes';

afterEach(cleanup);

const settings = { serverUrl: 'https://api.example.com', installDir: '/home/you/QVX Games', autoUpdate: true };

const release = (version: string, notes: unknown = `Notes of ${version}`) => ({
  version,
  notes,
  sizeBytes: 1024,
  publishedAt: '2026-11-02T10:00:00Z',
});

function within(backend: ReturnType<typeof fakeBackend>, node: ReactNode) {
  return <BackendContext value={backend}>{node}</BackendContext>;
}

async function show(answers: Answers, props: Partial<PatchNotesProps> & { game?: Game } = {}) {
  const backend = fakeBackend(settings, answers);
  const game = props.game ?? testGame('g', { latestVersion: '1.4' });
  const rendered = render(within(backend, <PatchNotes {...props} game={game} />));
  await act(async () => {});
  const items = () =>
    [...rendered.container.querySelectorAll('li')].map((li) => ({
      head: li.querySelector('.patch-head')!.textContent,
      isNew: li.classList.contains('new'),
    }));
  const toggle = () => rendered.container.querySelector<HTMLButtonElement>('section > button');
  return { ...rendered, backend, items, toggle };
}

const date = new Intl.DateTimeFormat('en', { year: 'numeric', month: 'short', day: 'numeric' }).format(new Date('2026-11-02T10:00:00Z'));

describe('PatchNotes', () => {
  it.each([
    {
      why: 'installed third: the two newer ones are new, the newest is the latest',
      installed: '1.2',
      items: [
        { head: `Version 1.4 Latest ${date}`, isNew: true },
        { head: `Version 1.3 Not installed ${date}`, isNew: true },
        { head: `Version 1.2 Installed ${date}`, isNew: false },
      ],
    },
    {
      why: 'installed first: nothing is new',
      installed: '1.4',
      items: [
        { head: `Version 1.4 Latest Installed ${date}`, isNew: false },
        { head: `Version 1.3 ${date}`, isNew: false },
        { head: `Version 1.2 ${date}`, isNew: false },
      ],
    },
    {
      why: 'an installed version not in the list marks nothing',
      installed: '0.1',
      items: [
        { head: `Version 1.4 Latest ${date}`, isNew: false },
        { head: `Version 1.3 ${date}`, isNew: false },
        { head: `Version 1.2 ${date}`, isNew: false },
      ],
    },
  ])('$why', async ({ installed, items }) => {
    const shown = await show(
      { fetchReleases: async () => [release('1.4'), release('1.3'), release('1.2')] },
      { installedVersion: installed },
    );
    expect(shown.items()).toEqual(items);
    expect(shown.container.querySelector('h2')!.textContent).toBe('Patch notes');
    expect(shown.toggle()).toBeNull();
  });

  it('shows the first three of five until asked for all, then offers fewer', async () => {
    const versions = ['1.5', '1.4', '1.3', '1.2', '1.1'];
    const shown = await show({ fetchReleases: async () => versions.map((v) => release(v)) }, { title: 'Recent updates' });
    expect(shown.container.querySelector('h2')!.textContent).toBe('Recent updates');
    const heads = () => shown.items().map((item) => item.head.split(' ')[1]);
    expect(heads()).toEqual(['1.5', '1.4', '1.3']);
    expect([shown.toggle()!.textContent, shown.toggle()!.getAttribute('aria-expanded')]).toEqual(['Show all 5 updates', 'false']);
    act(() => shown.toggle()!.click());
    expect(heads()).toEqual(versions);
    expect([shown.toggle()!.textContent, shown.toggle()!.getAttribute('aria-expanded')]).toEqual(['Show fewer', 'true']);
    act(() => shown.toggle()!.click());
    expect(heads()).toEqual(['1.5', '1.4', '1.3']);
  });

  it('counts only releases with notes, and keeps their line breaks', async () => {
    const shown = await show(
      { fetchReleases: async () => [release('1.4', 'Line one\nLine two'), release('1.3', '   '), release('1.2'), release('1.1'), release('1.0')] },
      { limit: 3 },
    );
    expect(shown.items().map((item) => item.head.split(' ')[1])).toEqual(['1.4', '1.2', '1.1']);
    expect(shown.toggle()!.textContent).toBe('Show all 4 updates');
    const text = shown.container.querySelector<HTMLElement>('li .patch-text')!;
    expect([text.textContent, text.style.whiteSpace]).toEqual(['Line one\nLine two', 'pre-line']);
  });

  it('reads past a null entry and notes that are no text', async () => {
    const shown = await show({ fetchReleases: async () => [null, release('1.4', 42), release('1.3')] as unknown[] });
    expect(shown.items().map((item) => item.head.split(' ')[1])).toEqual(['1.3']);
  });

  it.each([
    { why: 'a failure', fetchReleases: async () => Promise.reject(new Error('Cannot reach the Quillmarsh server')) },
    { why: 'an empty list', fetchReleases: async () => [] },
  ])('after $why the game’s own notes stand in, or nothing', async ({ fetchReleases }) => {
    const game = testGame('g', { latestVersion: '1.4', releaseNotes: 'Own notes', updatedAt: '2026-11-02T10:00:00Z' });
    const shown = await show({ fetchReleases }, { game, installedVersion: '1.4' });
    expect(shown.items()).toEqual([{ head: `Version 1.4 Latest Installed ${date}`, isNew: false }]);
    expect(shown.container.querySelector('.patch-text')!.textContent).toBe('Own notes');

    const bare = await show({ fetchReleases }, { game: testGame('h', { releaseNotes: '' }) });
    expect(bare.container.innerHTML).toBe('');
  });

  it('asks again for a new game or version and drops an answer that comes too late', async () => {
    const answers = new Map([['a', deferred<unknown[]>()], ['b', deferred<unknown[]>()]]);
    const backend = fakeBackend(settings, { fetchReleases: (id) => answers.get(id)!.promise });
    const { container, rerender, unmount } = render(within(backend, <PatchNotes game={testGame('a', { latestVersion: '1.0' })} />));
    rerender(within(backend, <PatchNotes game={testGame('b', { latestVersion: '2.0' })} />));
    await act(async () => answers.get('b')!.resolve([release('2.0', 'Notes of b')]));
    await act(async () => answers.get('a')!.resolve([release('1.0', 'Notes of a')]));
    expect([...container.querySelectorAll('.patch-text')].map((p) => p.textContent)).toEqual(['Notes of b']);

    answers.set('b', deferred<unknown[]>());
    rerender(within(backend, <PatchNotes game={testGame('b', { latestVersion: '2.1' })} />));
    rerender(within(backend, <PatchNotes game={testGame('b', { latestVersion: '2.1', title: 'Renamed' })} />));
    unmount();
    await act(async () => answers.get('b')!.resolve([release('2.1')]));
    expect(backend.log).toEqual(['fetch_releases a', 'fetch_releases b', 'fetch_releases b']);
  });
});

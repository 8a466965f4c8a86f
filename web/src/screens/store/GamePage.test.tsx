import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Game, Library } from '../../records/types';
import { BackendContext } from '../../state/useBackend';
import { actionCalls, fakeActions } from '../../test/fakeActions';
import { fakeBackend } from '../../test/fakeBackend';
import { cleanup, render } from '../../test/render';
import { testEntry, testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { GamePage } from './GamePage';

afterEach(cleanup);

const settings = { serverUrl: 'https://api.example.com', installDir: '/home/you/QVX Games', autoUpdate: true };
const date = (text: string) => new Intl.DateTimeFormat('en', { year: 'numeric', month: 'short', day: 'numeric' }).format(new Date(text));
const installed = (version: string) => new Map([['g', testInstalled('g', version)]]);

async function show(game: Partial<Game> = {}, library: Partial<Library> = {}) {
  const backend = fakeBackend(settings, {
    fetchReleases: async () => [{ version: '1.0.3', notes: 'Faster loading', sizeBytes: 1, publishedAt: '2026-11-02T10:00:00Z' }],
  });
  const actions = fakeActions();
  const onBack = vi.fn();
  const onLibrary = vi.fn();
  const { container } = render(
    <BackendContext value={backend}>
      <GamePage game={testGame('g', { title: 'Ember Vale', ...game })} library={testLibrary(library)} actions={actions} onBack={onBack} onLibrary={onLibrary} />
    </BackendContext>,
  );
  await act(async () => {});
  const $ = <E extends HTMLElement = HTMLElement>(selector: string) => container.querySelector<E>(selector);
  const facts = () => [...container.querySelectorAll('.facts > div')].map((row) => [row.querySelector('dt')!.textContent, row.querySelector('dd')!.textContent]);
  const deckButtons = () => [...container.querySelectorAll<HTMLButtonElement>('.deck-actions button')];
  return { container, backend, actions, onBack, onLibrary, $, facts, deckButtons };
}

describe('GamePage', () => {
  it.each([
    { why: 'upcoming', game: { upcoming: 'Spring 2027' }, library: {}, heading: 'Ember Vale is not out yet', line: 'Spring 2027' },
    { why: 'ready', game: {}, library: { installed: installed('1.0.3') }, heading: 'Ember Vale is in your library', line: 'Version 1.0.3 installed' },
    {
      why: 'an update of known size',
      game: {},
      library: { installed: installed('0.9'), updateSizes: new Map([['g', 5452595]]) },
      heading: 'Update Ember Vale',
      line: '5.2 MB to download',
    },
    { why: 'an update of unknown size', game: {}, library: { installed: installed('0.9') }, heading: 'Update Ember Vale', line: 'Version 0.9 installed' },
    {
      why: 'installed and paused',
      game: {},
      library: { installed: installed('1.0.3'), progress: new Map([['g', testEntry('paused')]]) },
      heading: 'Ember Vale',
      line: 'Version 1.0.3 installed',
    },
    { why: 'owned, not installed', game: { sizeBytes: 5452595 }, library: {}, heading: 'Install Ember Vale', line: '5.2 MB download' },
    { why: 'not owned', game: { sizeBytes: 5452595 }, library: { owned: new Map() }, heading: 'Buy Ember Vale', line: '5.2 MB download' },
  ] as { why: string; game: Partial<Game>; library: Partial<Library>; heading: string; line: string }[])(
    '$why: "$heading", "$line"',
    async ({ game, library, heading, line }) => {
      const { $ } = await show(game, library);
      expect([$('.deck h2')!.textContent, $('.deck-text p')!.textContent]).toEqual([heading, line]);
    },
  );

  it('an upcoming game has no main button and no notes, and its facts give the release text and no version', async () => {
    const { $, facts, deckButtons, backend } = await show({ upcoming: 'Spring 2027', latestVersion: '', sizeBytes: 0, releaseNotes: 'Own notes' });
    expect(deckButtons()).toEqual([]);
    expect($('.patch-notes')).toBeNull();
    expect(backend.log).toEqual([]);
    expect(facts()).toEqual([
      ['Genre', 'Puzzle'],
      ['Developer', 'Quillmarsh Studio'],
      ['Last update', date('2026-11-02T10:00:00Z')],
      ['Release', 'Spring 2027'],
    ]);
  });

  it('offers the library and the main button for an installed game, and goes back with "All games"', async () => {
    const { $, deckButtons, actions, onBack, onLibrary } = await show({}, { installed: installed('1.0.3') });
    expect(deckButtons().map((b) => [b.className, b.textContent])).toEqual([
      ['button ghost', 'View in library'],
      ['button primary large play', 'Play'],
    ]);
    for (const button of deckButtons()) act(() => button.click());
    act(() => $<HTMLButtonElement>('.game-hero button.back')!.click());
    expect([onLibrary.mock.calls.length, onBack.mock.calls.length, actionCalls(actions)]).toEqual([1, 1, [['launch', 'g']]]);
    expect($('.game-hero h1')!.textContent).toBe('Ember Vale');
  });

  it('lists every fact, and the notes under "Recent updates" with the installed version marked', async () => {
    const { $, facts, backend } = await show({ sizeBytes: 5452595 }, { installed: installed('1.0.3') });
    expect(facts()).toEqual([
      ['Genre', 'Puzzle'],
      ['Developer', 'Quillmarsh Studio'],
      ['Version', '1.0.3'],
      ['Last update', date('2026-11-02T10:00:00Z')],
      ['Download size', '5.2 MB'],
      ['Installed version', '1.0.3'],
    ]);
    expect(backend.log).toEqual(['fetch_releases g']);
    expect($('.patch-notes h2')!.textContent).toBe('Recent updates');
    expect($('.patch-notes .tag.quiet')!.textContent).toBe('Installed');
  });

  it('leaves out empty facts: no date before 2000 or unreadable, no size of 0, no genre', async () => {
    for (const updatedAt of ['1999-06-01T00:00:00Z', 'yesterday']) {
      const { facts } = await show({ updatedAt, sizeBytes: 0, genre: '', developer: '' });
      expect(facts()).toEqual([['Version', '1.0.3']]);
      cleanup();
    }
  });

  it('shows the description with its line breaks under "About this game", and nothing for an empty one', async () => {
    const { $ } = await show({ description: 'First part.\n\nSecond part.' });
    expect($('.about h2')!.textContent).toBe('About this game');
    expect([$('.about-text')!.textContent, $('.about-text')!.style.whiteSpace]).toEqual(['First part.\n\nSecond part.', 'pre-line']);
    cleanup();
    expect((await show({ description: '  ' })).$('.about')).toBeNull();
  });

  it.each([
    { why: 'queued: no block', entry: testEntry('queued', { doneBytes: 5, totalBytes: 10 }), block: null },
    {
      why: 'downloading at no speed yet',
      entry: testEntry('downloading', { doneBytes: 1048576, totalBytes: 4194304 }),
      block: ['play-progress downloading', '25%', '1.0 MB of 4.0 MB, 0 MB/s'],
    },
    {
      why: 'installing',
      entry: testEntry('installing', { doneBytes: 4194304, totalBytes: 4194304 }),
      block: ['play-progress installing', '100%', '4.0 MB of 4.0 MB, Putting the new files in place'],
    },
    {
      why: 'failed with a message',
      entry: testEntry('error', { doneBytes: 0, totalBytes: 0, message: 'Disk full' }),
      block: ['play-progress error', '0%', '0 MB of 0 MB, Disk full'],
    },
  ])('the status block while $why', async ({ entry, block }) => {
    const { $ } = await show({}, { progress: new Map([['g', entry]]) });
    const shown = $('.play-progress');
    expect(shown && [shown.className, $('.play-progress .bar > span')!.style.width, $('.play-progress p')!.textContent]).toEqual(block);
  });
});

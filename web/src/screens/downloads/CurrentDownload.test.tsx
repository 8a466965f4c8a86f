import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import type { ProgressEntry } from '../../records/types';
import { actionCalls, fakeActions } from '../../test/fakeActions';
import { cleanup, render } from '../../test/render';
import { testEntry, testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { CurrentDownload } from './CurrentDownload';

afterEach(cleanup);

const MiB = 1024 ** 2;
const game = testGame('a', { title: 'Tidewright', latestVersion: '2.0.0', accent: '#2a9d8f', heroUrl: '/hero/a.jpg' });

function show(progress: ProgressEntry, speedHistory: number[] = []) {
  const actions = fakeActions();
  const library = testLibrary({
    games: [game],
    installed: new Map([['a', testInstalled('a', '1.0.0')]]),
    updateSizes: new Map([['a', 100 * MiB]]),
    speedHistory,
  });
  const card = render(<CurrentDownload game={game} progress={progress} library={library} actions={actions} />).container.querySelector<HTMLElement>(
    'section.current-download',
  )!;
  const text = (selector: string) => card.querySelector(selector)!.textContent;
  const buttons = [...card.querySelectorAll<HTMLButtonElement>('.actions button')];
  return { card, text, buttons, actions };
}

describe('CurrentDownload', () => {
  it.each([
    {
      why: 'asking for the file list',
      entry: testEntry('preparing', { gameId: 'a' }),
      kicker: 'Getting the file list', percent: '0%', bytes: '0 MB of 0 MB', disabled: false,
    },
    {
      why: 'checking the files on disk',
      entry: testEntry('preparing', { gameId: 'a', doneBytes: 10 * MiB, totalBytes: 100 * MiB }),
      kicker: 'Checking files already on this PC', percent: '10%', bytes: '10.0 MB of 100.0 MB', disabled: false,
    },
    {
      why: 'downloading, with the time left',
      entry: testEntry('downloading', { gameId: 'a', doneBytes: 40 * MiB, totalBytes: 100 * MiB, speedBps: 2 * MiB }),
      kicker: 'Downloading', percent: '40%', bytes: '40.0 MB of 100.0 MB, less than a minute left', disabled: false,
    },
    {
      why: 'downloading at no speed yet: no time left',
      entry: testEntry('downloading', { gameId: 'a', doneBytes: 40 * MiB, totalBytes: 100 * MiB }),
      kicker: 'Downloading', percent: '40%', bytes: '40.0 MB of 100.0 MB', disabled: false,
    },
    {
      why: 'installing: neither pause nor cancel can stop it now',
      entry: testEntry('installing', { gameId: 'a', doneBytes: 100 * MiB, totalBytes: 100 * MiB, speedBps: 2 * MiB }),
      kicker: 'Putting the new files in place', percent: '100%', bytes: '100.0 MB of 100.0 MB', disabled: true,
    },
  ])('$why', ({ entry, kicker, percent, bytes, disabled }) => {
    const { text, buttons } = show(entry);
    expect([text('.kicker'), text('.current-percent'), text('.current-bytes')]).toEqual([kicker, percent, bytes]);
    expect(text('.current-line')).toBe('Update 1.0.0 to 2.0.0, 100.0 MB to download');
    expect(buttons.map((b) => [b.textContent, b.disabled])).toEqual([
      ['Pause', disabled],
      ['Cancel', disabled],
    ]);
  });

  it('fills the segment bar by bytes and wears the game\'s accent and picture', () => {
    const { card } = show(testEntry('downloading', { gameId: 'a', doneBytes: 50 * MiB, totalBytes: 100 * MiB }));
    expect(card.querySelectorAll('.segment-bar > span.lit')).toHaveLength(3);
    expect(card.querySelector('.segment-bar > span.live b')!.getAttribute('style')).toBe('transform: scaleX(0.5);');
    expect(card.style.getPropertyValue('--accent')).toBe('#2a9d8f');
    const art = card.querySelector<HTMLElement>('.current-art')!;
    expect([art.getAttribute('aria-hidden'), art.style.background]).toEqual(['true', expect.stringContaining('https://api.example.com/hero/a.jpg')]);
  });

  it('shows the speed now, the peak of the whole history and the bytes so far', () => {
    const history = [3 * MiB, ...Array<number>(89).fill(MiB)];
    const { card } = show(testEntry('downloading', { gameId: 'a', doneBytes: 40 * MiB, totalBytes: 100 * MiB, speedBps: MiB }), history);
    const figures = [...card.querySelectorAll('.speed-figures > div')].map((f) => [f.querySelector('dt')!.textContent, f.querySelector('dd')!.textContent]);
    expect(figures).toEqual([
      ['Current', '1.0 MB/s'],
      ['Peak', '3.0 MB/s'],
      ['Downloaded', '40.0 MB'],
    ]);
    expect(card.querySelectorAll('.current-graph svg.speed-graph path.line')).toHaveLength(1);
  });

  it('gives a peak of 0 with no history', () => {
    const { card } = show(testEntry('preparing', { gameId: 'a' }));
    expect(card.querySelectorAll('.speed-figures dd')[1]!.textContent).toBe('0 MB/s');
  });

  it('opens the game from its title, pauses and asks to cancel it', () => {
    const { card, buttons, actions } = show(testEntry('downloading', { gameId: 'a', totalBytes: 1 }));
    const title = card.querySelector<HTMLButtonElement>('h1.current-title > button')!;
    expect(title.textContent).toBe('Tidewright');
    for (const button of [title, ...buttons]) act(() => button.click());
    expect(actionCalls(actions)).toEqual([
      ['open', 'a'],
      ['pause', 'a'],
      ['cancel', 'a'],
    ]);
  });
});

import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import type { Game, Library } from '../../records/types';
import { actionCalls, fakeActions } from '../../test/fakeActions';
import { cleanup, render } from '../../test/render';
import { testEntry, testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { ActionButton } from './ActionButton';

afterEach(cleanup);

const lkr = (amount: number) =>
  new Intl.NumberFormat('en', { style: 'currency', currency: 'LKR', minimumFractionDigits: 0, maximumFractionDigits: 0 }).format(amount);

const notOwned = new Map<string, true>([['other', true]]);
const owned = new Map<string, true>([['g', true]]);

interface Case {
  why: string;
  game?: Partial<Game>;
  library: Partial<Library>;
  text: string;
  note?: string;
  extra?: string;
  title?: string;
  fill?: string;
  call: [string, unknown] | null;
}

const cases: Case[] = [
  {
    why: 'an upcoming game is locked whatever its state',
    game: { upcoming: 'Spring 2027' },
    library: { owned: notOwned, installed: new Map([['g', testInstalled('g', '0.9')]]) },
    text: 'Spring 2027',
    extra: 'queued',
    title: 'This game is not out yet',
    call: null,
  },
  {
    why: 'a free game not owned',
    game: { priceNow: 0 },
    library: { owned: notOwned },
    text: 'Get free',
    title: 'Buy this game on the Quillmarsh website',
    call: ['buy', 'g'],
  },
  {
    why: 'a priced game not owned, with an update out',
    game: { priceNow: 1500 },
    library: { owned: notOwned, installed: new Map([['g', testInstalled('g', '0.9')]]) },
    text: 'Buy',
    note: lkr(1500),
    title: 'Buy this game on the Quillmarsh website',
    call: ['buy', 'g'],
  },
  {
    why: 'no price, not owned, after a failed sync',
    library: { owned: notOwned, progress: new Map([['g', testEntry('error', { message: 'boom' })]]) },
    text: 'Buy',
    title: 'Buy this game on the Quillmarsh website',
    call: ['buy', 'g'],
  },
  {
    why: 'ownership unknown counts as owned',
    game: { priceNow: 1500 },
    library: { owned: null },
    text: 'Install',
    call: ['install', 'g'],
  },
  {
    why: 'installed at the latest version plays even when not owned',
    game: { priceNow: 1500 },
    library: { owned: notOwned, installed: new Map([['g', testInstalled('g')]]) },
    text: 'Play',
    extra: 'play',
    call: ['launch', 'g'],
  },
  {
    why: 'an update whose size is known',
    library: { owned, installed: new Map([['g', testInstalled('g', '0.9')]]), updateSizes: new Map([['g', 5452595]]) },
    text: 'Update',
    note: '5.2 MB',
    call: ['install', 'g'],
  },
  {
    why: 'an update whose size is not known yet',
    library: { owned, installed: new Map([['g', testInstalled('g', '0.9')]]) },
    text: 'Update',
    call: ['install', 'g'],
  },
  {
    why: 'a queued game waits',
    library: { owned, progress: new Map([['g', testEntry('queued', { queuedAt: 1 })]]) },
    text: 'Queued',
    extra: 'queued',
    title: 'Waits for the current download to finish',
    call: null,
  },
  {
    why: 'installing stays pausable',
    library: { owned, progress: new Map([['g', testEntry('installing', { doneBytes: 40, totalBytes: 100 })]]) },
    text: 'Pause, 40%',
    extra: 'working',
    fill: '40%',
    call: ['pause', 'g'],
  },
  {
    why: 'a paused game resumes',
    library: { owned, progress: new Map([['g', testEntry('paused')]]) },
    text: 'Resume',
    call: ['install', 'g'],
  },
  {
    why: 'a failed sync of an owned game tries again',
    library: { owned, progress: new Map([['g', testEntry('error')]]) },
    text: 'Try again',
    call: ['install', 'g'],
  },
];

describe('ActionButton', () => {
  it.each(cases)('$why: "$text"', ({ game, library, text, note, extra, title, fill, call }) => {
    const actions = fakeActions();
    const { container } = render(<ActionButton game={testGame('g', game)} library={testLibrary(library)} actions={actions} />);
    const button = container.querySelector('button')!;
    expect(button.querySelector('.button-label')!.textContent).toBe(text);
    expect(button.querySelector('.button-note')?.textContent).toBe(note);
    expect(button.className).toBe(['button', 'primary', extra].filter(Boolean).join(' '));
    expect(button.getAttribute('title')).toBe(title ?? null);
    expect(button.disabled).toBe(call === null);
    expect((button.querySelector('.button-fill') as HTMLElement | null)?.style.width).toBe(fill);
    act(() => button.click());
    expect(actionCalls(actions)).toEqual(call ? [call] : []);
  });

  it.each([
    { why: 'buy', game: { priceNow: 1500 }, library: { owned: notOwned }, icon: 'cart', name: `Buy ${lkr(1500)}` },
    { why: 'play', game: {}, library: { installed: new Map([['g', testInstalled('g')]]) }, icon: 'play', name: 'Play' },
    { why: 'install', game: {}, library: {}, icon: 'download', name: 'Install' },
    { why: 'update', game: {}, library: { installed: new Map([['g', testInstalled('g', '0.9')]]) }, icon: 'download', name: 'Update' },
    { why: 'resume', game: {}, library: { progress: new Map([['g', testEntry('paused')]]) }, icon: null, name: 'Resume' },
  ])('the large $why button: icon $icon, named "$name"', ({ game, library, icon, name }) => {
    const { container } = render(
      <ActionButton game={testGame('g', game)} library={testLibrary(library)} actions={fakeActions()} large />,
    );
    const button = container.querySelector('button')!;
    expect(button.classList.contains('large')).toBe(true);
    const icons = [...button.querySelectorAll('svg')];
    expect(icons.map((svg) => svg.getAttribute('class'))).toEqual(icon ? [`icon icon-${icon}`] : []);
    expect(icons.every((svg) => svg.getAttribute('aria-hidden') === 'true')).toBe(true);
    expect(button.textContent).toBe(name);
  });
});

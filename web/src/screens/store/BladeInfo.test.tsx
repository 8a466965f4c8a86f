import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import type { Game, Library } from '../../records/types';
import { actionCalls, fakeActions } from '../../test/fakeActions';
import { cleanup, render } from '../../test/render';
import { testEntry, testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { BladeInfo } from './BladeInfo';

afterEach(cleanup);

const installed = (version: string) => new Map([['g', testInstalled('g', version)]]);

describe('BladeInfo', () => {
  it.each([
    { why: 'upcoming: its release text, no main button', game: { upcoming: 'Spring 2027' }, library: {}, meta: 'Puzzle · Spring 2027', button: null },
    { why: 'an update', game: {}, library: { installed: installed('0.9') }, meta: 'Puzzle · Update available', button: 'Update' },
    {
      why: 'a download under way',
      game: {},
      library: { progress: new Map([['g', testEntry('downloading', { doneBytes: 1, totalBytes: 4 })]]) },
      meta: 'Puzzle · 25%',
      button: 'Pause, 25%',
    },
    { why: 'paused', game: {}, library: { progress: new Map([['g', testEntry('paused')]]) }, meta: 'Puzzle · Paused', button: 'Resume' },
    { why: 'installed and current', game: {}, library: { installed: installed('1.0.3') }, meta: 'Puzzle · In your library', button: 'Play' },
    { why: 'not installed', game: { sizeBytes: 5452595 }, library: {}, meta: 'Puzzle · Version 1.0.3, 5.2 MB', button: 'Install' },
    { why: 'no genre', game: { genre: '' }, library: { installed: installed('1.0.3') }, meta: 'In your library', button: 'Play' },
  ] as { why: string; game: Partial<Game>; library: Partial<Library>; meta: string; button: string | null }[])(
    '$why: "$meta"',
    ({ game, library, meta, button }) => {
      const { container } = render(
        <BladeInfo game={testGame('g', { title: 'Ember Vale', tagline: 'A quiet valley', ...game })} library={testLibrary(library)} actions={fakeActions()} />,
      );
      expect(container.querySelector('.blade-meta')!.textContent).toBe(meta);
      expect(container.querySelector('.blade-actions .button.primary .button-label')?.textContent ?? null).toBe(button);
    },
  );

  it('names the game with its tagline, follows its own text direction, and opens the store page', () => {
    const actions = fakeActions();
    const { container } = render(
      <BladeInfo game={testGame('g', { title: 'Ember Vale', tagline: 'A quiet valley' })} library={testLibrary()} actions={actions} />,
    );
    const info = container.querySelector('.blade-info')!;
    expect([info.getAttribute('dir'), info.querySelector('h2')!.textContent, info.querySelector('.blade-tagline')!.textContent]).toEqual([
      'auto',
      'Ember Vale',
      'A quiet valley',
    ]);
    const buttons = [...info.querySelectorAll('button')];
    expect(buttons.map((b) => b.textContent)).toEqual(['Install', 'Store page']);
    act(() => buttons[1]!.click());
    act(() => buttons[0]!.click());
    expect(actionCalls(actions)).toEqual([
      ['open', 'g'],
      ['install', 'g'],
    ]);
  });

  it('leaves out an empty tagline', () => {
    const { container } = render(<BladeInfo game={testGame('g')} library={testLibrary()} actions={fakeActions()} />);
    expect(container.querySelector('.blade-tagline')).toBeNull();
  });
});

import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Game, Library } from '../../records/types';
import { cleanup, render } from '../../test/render';
import { testEntry, testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { CapsuleCard } from './CapsuleCard';

afterEach(cleanup);

function show(game: Partial<Game>, library: Partial<Library>, dim?: boolean) {
  const onOpen = vi.fn();
  const { container } = render(
    <CapsuleCard game={testGame('g', { title: 'Ember Vale', accent: '#40a0ff', ...game })} library={testLibrary(library)} onOpen={onOpen} dim={dim} />,
  );
  const card = container.querySelector('button')!;
  // What the card reads as: its text without the hidden cover.
  const name = () =>
    [...card.childNodes]
      .filter((node) => !(node instanceof Element && node.getAttribute('aria-hidden') === 'true'))
      .map((node) => node.textContent)
      .join('');
  return { card, name, onOpen };
}

describe('CapsuleCard', () => {
  it.each([
    { why: 'nothing to say', game: {}, library: {}, badge: null, bar: null, className: 'capsule' },
    {
      why: 'an upcoming game shows its release text, never the update mark',
      game: { upcoming: 'Spring 2027' },
      library: { installed: new Map([['g', testInstalled('g', '0.9')]]) },
      badge: ['badge', 'Spring 2027'],
      bar: null,
      className: 'capsule upcoming',
    },
    {
      why: 'an update is marked',
      game: {},
      library: { installed: new Map([['g', testInstalled('g', '0.9')]]) },
      badge: ['badge update', 'Update'],
      bar: null,
      className: 'capsule',
    },
    {
      why: 'a download shows its share',
      game: {},
      library: { progress: new Map([['g', testEntry('downloading', { doneBytes: 29, totalBytes: 100 })]]) },
      badge: ['badge', '29%'],
      bar: '29%',
      className: 'capsule',
    },
    {
      why: 'a queued game has a badge but no bar',
      game: {},
      library: { progress: new Map([['g', testEntry('queued', { doneBytes: 50, totalBytes: 100 })]]) },
      badge: ['badge', 'Queued'],
      bar: null,
      className: 'capsule',
    },
    {
      why: 'a paused game keeps its bar',
      game: {},
      library: { progress: new Map([['g', testEntry('paused', { doneBytes: 50, totalBytes: 100 })]]) },
      badge: ['badge', 'Paused'],
      bar: '50%',
      className: 'capsule',
    },
  ])('$why', ({ game, library, badge, bar, className }) => {
    const { card, name } = show(game, library);
    const shown = card.querySelector('.badge');
    expect(shown && [shown.className, shown.textContent]).toEqual(badge);
    expect(card.querySelector<HTMLElement>('.capsule-bar > span')?.style.width ?? null).toBe(bar);
    expect(card.className).toBe(className);
    expect(name()).toBe(badge ? `Ember Vale ${badge[1]}` : 'Ember Vale');
  });

  it('is one button in the accent colour that opens its game, its cover hidden as a repeat of the title', () => {
    const { card, onOpen } = show({}, {}, true);
    expect(card.className).toBe('capsule dim');
    expect(card.style.getPropertyValue('--accent')).toBe('#40a0ff');
    expect(card.querySelector('.capsule-art')!.getAttribute('aria-hidden')).toBe('true');
    expect(card.querySelector('.cover')).not.toBeNull();
    act(() => card.click());
    expect(onOpen.mock.calls).toEqual([['g']]);
  });
});

import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { actionCalls, fakeActions } from '../../test/fakeActions';
import { cleanup, render } from '../../test/render';
import { testGame, testLibrary } from '../../test/testRecords';
import { FeaturedBlades } from './FeaturedBlades';

const flags = vi.hoisted(() => ({ reducedMotion: false }));
vi.mock('../../art/reducedMotion', async (original) => ({
  ...(await original<typeof import('../../art/reducedMotion')>()),
  get reducedMotion() {
    return flags.reducedMotion;
  },
}));

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  flags.reducedMotion = false;
});

const games = ['a', 'b', 'c'].map((id) => testGame(id, { title: `Game ${id.toUpperCase()}`, genre: 'Puzzle' }));

function show(count = 3) {
  const actions = fakeActions();
  const { container } = render(<FeaturedBlades games={games.slice(0, count)} library={testLibrary()} actions={actions} />);
  const carousel = container.querySelector<HTMLElement>('section.blades');
  const panels = () => [...container.querySelectorAll<HTMLElement>('.blade')];
  const opened = () => panels().findIndex((panel) => panel.className === 'blade open');
  const hits = () => panels().map((panel) => panel.querySelector<HTMLButtonElement>('.blade-hit')!);
  const wait = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
  return { container, carousel, panels, opened, hits, wait, actions };
}

describe('FeaturedBlades', () => {
  it('lays its panels out left to right under its label, one open with its text, the others showing their title', () => {
    const { carousel, panels, hits } = show();
    expect([carousel!.getAttribute('aria-label'), carousel!.getAttribute('dir')]).toEqual(['Featured', 'ltr']);
    expect(panels().map((p) => p.className)).toEqual(['blade open', 'blade', 'blade']);
    expect(hits().map((b) => b.getAttribute('aria-label'))).toEqual(['Open Game A', 'Show Game B', 'Show Game C']);
    expect(panels().map((p) => p.querySelector('.blade-title')?.textContent ?? null)).toEqual([null, 'Game B', 'Game C']);
    expect([...carousel!.querySelectorAll('.blade-title, .blade-art')].map((el) => el.getAttribute('aria-hidden'))).toEqual(
      Array(5).fill('true'),
    );
    expect(panels().map((p) => Boolean(p.querySelector('.blade-info')))).toEqual([true, false, false]);
    expect(panels()[1]!.style.getPropertyValue('--accent')).toBe('#ff5d73');
  });

  it('turns to the next panel every 8,000 ms and back to the first after the last', () => {
    const { opened, wait } = show();
    wait(7999);
    expect(opened()).toBe(0);
    wait(1);
    expect(opened()).toBe(1);
    wait(8000);
    expect(opened()).toBe(2);
    wait(8000);
    expect(opened()).toBe(0);
  });

  it('opens a closed panel on click without restarting the timer, and opens the game from the open one', () => {
    const { opened, hits, wait, actions } = show();
    wait(5000);
    act(() => hits()[2]!.click());
    expect(opened()).toBe(2);
    expect(actionCalls(actions)).toEqual([]);
    wait(3000);
    expect(opened()).toBe(0);
    act(() => hits()[0]!.click());
    expect(actionCalls(actions)).toEqual([['open', 'a']]);
  });

  it('holds still while the pointer rests on it or focus is inside, and goes on when both have left', () => {
    const { carousel, hits, opened, wait } = show();
    act(() => void carousel!.dispatchEvent(new PointerEvent('pointerover', { bubbles: true })));
    wait(20000);
    expect(opened()).toBe(0);
    act(() => void carousel!.dispatchEvent(new PointerEvent('pointerout', { bubbles: true, relatedTarget: document.body })));
    wait(8000);
    expect(opened()).toBe(1);

    act(() => hits()[2]!.focus());
    expect(opened()).toBe(1);
    // Focus moving between the carousel's own controls keeps it paused.
    act(() => hits()[0]!.focus());
    wait(20000);
    expect(opened()).toBe(1);
    act(() => hits()[0]!.blur());
    wait(8000);
    expect(opened()).toBe(2);
  });

  it.each([
    { why: 'one game: it is open and nothing turns', count: 1, reduced: false },
    { why: 'reduced motion: nothing turns', count: 3, reduced: true },
  ])('$why', ({ count, reduced }) => {
    flags.reducedMotion = reduced;
    const { panels, opened, wait } = show(count);
    expect(panels()).toHaveLength(count);
    wait(40000);
    expect(opened()).toBe(0);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('shows nothing without games', () => {
    expect(show(0).container.innerHTML).toBe('');
  });

  it('keeps the open panel within the games when they become fewer', () => {
    const actions = fakeActions();
    const { container, rerender } = render(<FeaturedBlades games={games} library={testLibrary()} actions={actions} />);
    act(() => container.querySelectorAll<HTMLButtonElement>('.blade-hit')[2]!.click());
    rerender(<FeaturedBlades games={games.slice(0, 2)} library={testLibrary()} actions={actions} />);
    expect([...container.querySelectorAll('.blade')].map((p) => p.className)).toEqual(['blade', 'blade open']);
  });
});

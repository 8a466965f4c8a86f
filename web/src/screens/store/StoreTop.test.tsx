import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render } from '../../test/render';
import { season } from '../../test/seasonSwitch';
import { typeInto } from '../../test/typeInto';
import { StoreTop, type StoreTopProps } from './StoreTop';

vi.mock('../../art/season', async (original) => (await import('../../test/seasonSwitch')).switchedSeason(original));

// The top is seen in the festive season, whatever the day; its banner counts down on the
// fake clock.
beforeEach(() => {
  season.on = true;
  vi.useFakeTimers();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  season.on = false;
});

function show(props: Partial<StoreTopProps> = {}) {
  const calls = { onGenre: vi.fn(), onSearch: vi.fn(), onClear: vi.fn() };
  const { container } = render(
    <StoreTop filtering={false} genres={['Puzzle', 'Racing']} genre={null} search="" {...calls} {...props} />,
  );
  const chips = [...container.querySelectorAll<HTMLButtonElement>('button.chip')];
  return { container, calls, chips };
}

describe('StoreTop', () => {
  it('marks "Your store" current while nothing filters, and sends each chip and keystroke on', () => {
    const { chips, calls, container } = show();
    expect(chips.map((b) => [b.textContent, b.className, b.getAttribute('aria-pressed')])).toEqual([
      ['Your store', 'chip current', 'true'],
      ['Puzzle', 'chip', 'false'],
      ['Racing', 'chip', 'false'],
    ]);
    act(() => chips[2]!.click());
    act(() => chips[0]!.click());
    typeInto(container.querySelector('input')!, 'tide');
    expect([calls.onGenre.mock.calls, calls.onClear.mock.calls.length, calls.onSearch.mock.calls]).toEqual([[['Racing']], 1, [['tide']]]);
  });

  it('clears the genre from its own chip while it is chosen', () => {
    const { chips, calls } = show({ filtering: true, genre: 'Puzzle' });
    expect(chips.map((b) => b.getAttribute('aria-pressed'))).toEqual(['false', 'true', 'false']);
    act(() => chips[1]!.click());
    expect(calls.onGenre.mock.calls).toEqual([[null]]);
  });

  it.each([
    { filtering: false, scenery: true },
    { filtering: true, scenery: false },
  ])('in season, filtering $filtering: hills and banner $scenery', ({ filtering, scenery }) => {
    const { container } = show({ filtering });
    expect([Boolean(container.querySelector('.winter')), Boolean(container.querySelector('.xmas-banner'))]).toEqual([scenery, scenery]);
  });
});

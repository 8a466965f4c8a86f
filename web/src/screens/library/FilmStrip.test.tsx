import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render } from '../../test/render';
import { testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { FilmStrip } from './FilmStrip';

afterEach(cleanup);

describe('FilmStrip', () => {
  it('offers every game in order, marks the selected one and dims those not installed', () => {
    const games = [testGame('a', { title: 'Anvil' }), testGame('b', { title: 'Brook' }), testGame('c', { title: 'Cinder' })];
    const library = testLibrary({ games, installed: new Map([['b', testInstalled('b')], ['c', testInstalled('c')]]) });
    const onSelect = vi.fn();
    const { container } = render(<FilmStrip games={games} library={library} selectedId="b" onSelect={onSelect} />);
    const strip = container.querySelector('nav.film-strip')!;
    expect(strip.getAttribute('aria-label')).toBe('Library');
    const buttons = [...strip.querySelectorAll('button')];
    expect(
      buttons.map((b) => [b.getAttribute('aria-label'), b.title, b.className, b.getAttribute('aria-current'), !!b.querySelector('.cover')]),
    ).toEqual([
      ['Open Anvil', 'Open Anvil', 'dim', null, true],
      ['Open Brook', 'Open Brook', 'current', 'page', true],
      ['Open Cinder', 'Open Cinder', '', null, true],
    ]);
    act(() => buttons[2]!.click());
    expect(onSelect.mock.calls).toEqual([['c']]);
  });
});

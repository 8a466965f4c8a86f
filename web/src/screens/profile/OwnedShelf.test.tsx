import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render } from '../../test/render';
import { notingActions } from '../../test/testProfile';
import { testGame } from '../../test/testRecords';
import { OwnedShelf } from './OwnedShelf';

afterEach(cleanup);

describe('OwnedShelf', () => {
  it.each([
    { admin: false, title: 'Your games' },
    { admin: true, title: 'Every game in the store' },
  ])('admin $admin: "$title", each game a cover button named by its title that opens it', ({ admin, title }) => {
    const { actions, asked } = notingActions();
    const games = [testGame('moss', { title: 'Moss Harbor' }), testGame('tide', { title: 'Tidewright' })];
    const { container } = render(<OwnedShelf games={games} admin={admin} serverUrl="https://api.test" actions={actions} />);
    expect(container.querySelector('section.profile-owned h2')!.textContent).toBe(title);
    const buttons = [...container.querySelectorAll('.shelf button.shelf-item')];
    expect(buttons.map((b) => [b.getAttribute('title'), b.getAttribute('aria-label'), b.querySelector('.shelf-title')!.textContent])).toEqual([
      ['Moss Harbor', null, 'Moss Harbor'],
      ['Tidewright', null, 'Tidewright'],
    ]);
    expect(buttons.map((b) => b.querySelector('[aria-hidden="true"] > .cover') !== null)).toEqual([true, true]);
    act(() => (buttons[1] as HTMLElement).click());
    expect(asked).toEqual(['open tide']);
  });
});

import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render } from '../../test/render';
import { testInstalled } from '../../test/testRecords';
import { ProfileFigures } from './ProfileFigures';

afterEach(cleanup);

const figuresOf = (props: Partial<Parameters<typeof ProfileFigures>[0]>) => {
  const { container } = render(<ProfileFigures installs={[]} ownedCount={null} admin={false} updates={0} {...props} />);
  const list = container.querySelector('ul.profile-stats')!;
  return {
    list,
    shown: [...list.querySelectorAll('li')].map((li) => [li.querySelector('.stat-value')!.textContent, li.querySelector('.stat-label')!.textContent]),
    classes: [...list.querySelectorAll('li')].map((li) => li.className),
  };
};

describe('ProfileFigures', () => {
  it.each([
    { why: 'ownership unknown: a dash, even for an admin', ownedCount: null, admin: true, owned: '–' },
    { why: 'an admin owns all', ownedCount: 3, admin: true, owned: 'All' },
    { why: 'a player: the count', ownedCount: 2, admin: false, owned: '2' },
    { why: 'a player who owns none', ownedCount: 0, admin: false, owned: '0' },
  ])('games owned: $why', ({ ownedCount, admin, owned }) => {
    expect(figuresOf({ ownedCount, admin }).shown[0]).toEqual([owned, 'Games owned']);
  });

  it('counts the installs and adds up their space', () => {
    const installs = [testInstalled('a'), { ...testInstalled('b'), sizeBytes: 1024 ** 3 - 360710144 }];
    const { list, shown } = figuresOf({ installs });
    expect(list.getAttribute('aria-label')).toBe('Your games in numbers');
    expect(shown.slice(1, 3)).toEqual([
      ['2', 'Installed'],
      ['1.00 GB', 'On this PC'],
    ]);
  });

  it.each([
    { updates: 0, label: 'Updates waiting', marked: false },
    { updates: 1, label: 'Update waiting', marked: true },
    { updates: 3, label: 'Updates waiting', marked: true },
  ])('$updates waiting updates: "$label", marked $marked', ({ updates, label, marked }) => {
    const { shown, classes } = figuresOf({ updates });
    expect(shown[3]).toEqual([String(updates), label]);
    expect(classes).toEqual(['stat', 'stat', 'stat', marked ? 'stat has-updates' : 'stat']);
  });
});

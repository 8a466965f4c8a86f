import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Library } from '../../records/types';
import { cleanup, render } from '../../test/render';
import { notingActions, testAccount } from '../../test/testProfile';
import { testGame, testInstalled, testLibrary } from '../../test/testRecords';
import type { ProfilePageProps } from '../props';
import { ProfilePage } from './ProfilePage';

afterEach(cleanup);

const games = [testGame('moss', { title: 'Moss Harbor' }), testGame('tide', { title: 'Tidewright' })];

function showProfile({ library = testLibrary({ games }), admin = false, account = testAccount() } = {}) {
  const props: ProfilePageProps = {
    account,
    admin,
    library,
    actions: notingActions().actions,
    onManage: vi.fn(),
    onSignOut: vi.fn(),
    onWebsiteGames: vi.fn(),
    onBrowse: vi.fn(),
    onLibrary: vi.fn(),
  };
  const rendered = render(<ProfilePage {...props} />);
  const page = rendered.container.querySelector('.page.profile-page') as HTMLElement;
  const headings = () => [...page.querySelectorAll('h2')].map((h) => h.textContent);
  const owned = () => page.querySelector('.profile-stats li:first-child .stat-value')!.textContent;
  const click = (name: string) => {
    const matching = [...page.querySelectorAll('button')].filter((b) => b.textContent === name);
    expect(matching).toHaveLength(1);
    act(() => matching[0]!.click());
  };
  return { page, props, headings, owned, click, rerender: (next: Library) => rendered.rerender(<ProfilePage {...props} library={next} />) };
}

describe('ProfilePage', () => {
  it('ownership unknown: "–" and no owned games card, for an admin too', () => {
    for (const admin of [false, true]) {
      const { owned, headings } = showProfile({ admin });
      expect(owned()).toBe('–');
      expect(headings()).toEqual(['Recently installed', 'Account', 'Sign-in methods', 'More PC games']);
      cleanup();
    }
  });

  it.each([
    { admin: false, figure: '1', card: 'Your games', shelf: ['Tidewright'] },
    { admin: true, figure: 'All', card: 'Every game in the store', shelf: ['Moss Harbor', 'Tidewright'] },
  ])('admin $admin with owned games: "$figure" and the card "$card"', ({ admin, figure, card, shelf }) => {
    const owned = new Map(admin ? [['moss', true as const], ['tide', true as const]] : [['tide', true as const]]);
    const shown = showProfile({ admin, library: testLibrary({ games, owned }) });
    expect(shown.owned()).toBe(figure);
    expect(shown.headings()).toContain(card);
    expect([...shown.page.querySelectorAll('.shelf-title')].map((t) => t.textContent)).toEqual(shelf);
  });

  it('no install and no owned game: no game picture in the header, and the way to the store', () => {
    const { page } = showProfile({ library: testLibrary({ games, owned: new Map() }) });
    expect(page.querySelector('.profile-hero-art')).toBeNull();
    expect(page.querySelector('.profile-recent .empty-block')).not.toBeNull();
  });

  it.each([0, 1e16])('an account made at %s and an install at that time show no date at all', (seconds) => {
    const record = { ...testInstalled('moss'), installedAt: seconds };
    const { page } = showProfile({
      account: testAccount({ createdAt: seconds }),
      library: testLibrary({ games, installed: new Map([['moss', record]]) }),
    });
    expect(page.querySelector('.profile-handle')!.textContent).toBe('@player');
    expect([...page.querySelectorAll('.facts dt')].map((dt) => dt.textContent)).toEqual(['Email', 'Username']);
    expect(page.querySelector('.recent-line')!.textContent).toBe('Version 1.0.3 · 344.0 MB');
    expect(page.textContent).not.toMatch(/Invalid Date|NaN/);
  });

  it('reads the records afresh: an install elsewhere shows at once, in the figures, the list and the header', () => {
    const shown = showProfile();
    expect(shown.page.querySelector('.profile-stats li:nth-child(2) .stat-value')!.textContent).toBe('0');
    shown.rerender(testLibrary({ games, installed: new Map([['tide', testInstalled('tide', '1.0.0')]]) }));
    expect([...shown.page.querySelectorAll('.profile-stats .stat-value')].map((v) => v.textContent)).toEqual(['–', '1', '344.0 MB', '1']);
    expect(shown.page.querySelector('.recent-title')!.textContent).toBe('Tidewright');
    expect(shown.page.querySelector('.profile-hero-art')).not.toBeNull();
  });

  it('"Edit profile" and "Manage on the website" call onManage, "Open PC games" onWebsiteGames, "Sign out" onSignOut', () => {
    const { props, click } = showProfile();
    const counts = () => [props.onManage, props.onWebsiteGames, props.onSignOut].map((f) => vi.mocked(f).mock.calls.length);
    click('Edit profile');
    click('Manage on the website');
    expect(counts()).toEqual([2, 0, 0]);
    click('Open PC games');
    expect(counts()).toEqual([2, 1, 0]);
    click('Sign out');
    expect(counts()).toEqual([2, 1, 1]);
  });
});

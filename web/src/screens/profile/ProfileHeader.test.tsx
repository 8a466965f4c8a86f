import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render } from '../../test/render';
import { testAccount } from '../../test/testProfile';
import { testGame } from '../../test/testRecords';
import { ProfileHeader } from './ProfileHeader';

afterEach(cleanup);

function showHeader({ more = {}, admin = false, hero = undefined as ReturnType<typeof testGame> | undefined } = {}) {
  const onManage = vi.fn();
  const onSignOut = vi.fn();
  const { container } = render(
    <ProfileHeader account={testAccount(more)} admin={admin} hero={hero} serverUrl="https://api.test" onManage={onManage} onSignOut={onSignOut} />,
  );
  const header = container.querySelector('header.profile-hero') as HTMLElement;
  const button = (name: string) => [...header.querySelectorAll('button')].find((b) => b.textContent === name)!;
  return { header, onManage, onSignOut, button };
}

const month = (seconds: number) => new Date(seconds * 1000).toLocaleDateString('en', { month: 'long', year: 'numeric' });

describe('ProfileHeader', () => {
  it.each([
    { why: 'a player with a display name and a join date', more: {}, admin: false, kicker: 'Player', name: 'Demo Player', handle: `@player · Member since ${month(1_767_225_600)}` },
    { why: 'an admin with no display name', more: { displayName: '' }, admin: true, kicker: 'Studio admin', name: 'player', handle: `@player · Member since ${month(1_767_225_600)}` },
    { why: 'no join date', more: { createdAt: 0 }, admin: false, kicker: 'Player', name: 'Demo Player', handle: '@player' },
    { why: 'a join date beyond any date', more: { createdAt: 1e16 }, admin: false, kicker: 'Player', name: 'Demo Player', handle: '@player' },
  ])('$why', ({ more, admin, kicker, name, handle }) => {
    const { header } = showHeader({ more, admin });
    expect([
      header.querySelector('.kicker')!.textContent,
      header.querySelector('h1')!.textContent,
      header.querySelector('.profile-handle')!.textContent,
    ]).toEqual([kicker, name, handle]);
    expect(header.querySelector('.avatar.large')).not.toBeNull();
  });

  it('wears the hero game\'s accent and picture under a shade; without one, neither', () => {
    const hero = testGame('moss', { accent: '#22aa66', heroUrl: '/media/moss.jpg' });
    const { header } = showHeader({ hero });
    expect(header.className).toBe('profile-hero has-art');
    expect(header.style.getPropertyValue('--accent')).toBe('#22aa66');
    const art = header.querySelector('.profile-hero-art') as HTMLElement;
    expect(art.style.background).toContain('https://api.test/media/moss.jpg');
    expect(header.querySelector('.profile-hero-shade')).not.toBeNull();

    cleanup();
    const plain = showHeader().header;
    expect([plain.className, plain.getAttribute('style'), plain.querySelector('.profile-hero-art, .profile-hero-shade')]).toEqual(['profile-hero', null, null]);
  });

  it('"Edit profile" calls onManage and "Sign out" onSignOut', () => {
    const { onManage, onSignOut, button } = showHeader();
    expect([button('Edit profile').className, button('Sign out').className]).toEqual(['button primary', 'button ghost']);
    act(() => button('Edit profile').click());
    expect([onManage.mock.calls.length, onSignOut.mock.calls.length]).toEqual([1, 0]);
    act(() => button('Sign out').click());
    expect([onManage.mock.calls.length, onSignOut.mock.calls.length]).toEqual([1, 1]);
  });
});

import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { readAccountUser } from '../../records/readAccountUser';
import { cleanup, render } from '../../test/render';
import { UserButton } from './UserButton';

afterEach(cleanup);

function show(user: Record<string, string>, current = false, onClick = vi.fn()) {
  const account = readAccountUser({ id: 'u1', ...user })!;
  const button = render(<UserButton account={account} current={current} onClick={onClick} />).container.querySelector('button.title-user')!;
  return { button, onClick };
}

describe('UserButton', () => {
  it.each([
    { why: 'a display name', user: { displayName: 'Alice', username: 'al' }, avatar: 'A', name: 'Alice' },
    { why: 'no display name: the user name and its initial', user: { displayName: '', username: 'bob' }, avatar: 'B', name: 'bob' },
    { why: 'a first letter outside the Basic Multilingual Plane', user: { displayName: '𝒜lice', username: 'al' }, avatar: '𝒜', name: '𝒜lice' },
    { why: 'an emoji first', user: { displayName: '🦊 Fox', username: 'fox' }, avatar: '🦊', name: '🦊 Fox' },
  ])('with $why', ({ user, avatar, name }) => {
    const { button } = show(user);
    const shownAvatar = button.querySelector('.title-avatar')!;
    expect([shownAvatar.textContent, shownAvatar.getAttribute('aria-hidden')]).toEqual([avatar, 'true']);
    expect(button.querySelector('.title-name')!.textContent).toBe(name);
    expect(button.getAttribute('title')).toBe('Your profile');
  });

  it("shows the user's picture, sent without a referrer, in place of the initial", () => {
    const img = show({ username: 'al', avatarUrl: 'https://cdn.test/al.png' }).button.querySelector('.title-avatar img')!;
    expect([img.getAttribute('src'), img.getAttribute('alt'), img.getAttribute('referrerpolicy')]).toEqual(['https://cdn.test/al.png', '', 'no-referrer']);
    expect(img.parentElement!.textContent).toBe('');
  });

  it.each([
    { current: true, className: 'title-user current', mark: 'page' },
    { current: false, className: 'title-user', mark: null },
  ])('current $current: "$className", and it opens the profile', ({ current, className, mark }) => {
    const { button, onClick } = show({ username: 'al' }, current);
    expect([button.className, button.getAttribute('aria-current')]).toEqual([className, mark]);
    act(() => (button as HTMLButtonElement).click());
    expect(onClick).toHaveBeenCalledTimes(1);
  });
});

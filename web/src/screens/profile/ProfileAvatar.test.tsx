import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render } from '../../test/render';
import { testAccount } from '../../test/testProfile';
import { ProfileAvatar } from './ProfileAvatar';

afterEach(cleanup);

const avatarOf = (more: Record<string, unknown>) =>
  render(<ProfileAvatar account={testAccount(more)} size="large" />).container.querySelector('.avatar')!;

describe('ProfileAvatar', () => {
  it.each([
    { why: 'the display name', more: { displayName: 'élodie' }, letter: 'É' },
    { why: 'the user name when there is no display name', more: { displayName: '', username: 'bob' }, letter: 'B' },
    { why: 'a letter beyond the Basic Multilingual Plane, whole', more: { displayName: '𝒜lice' }, letter: '𝒜' },
    { why: 'an emoji, whole', more: { displayName: '🦊 Fox' }, letter: '🦊' },
  ])('without a picture shows the first letter of $why', ({ more, letter }) => {
    const avatar = avatarOf(more);
    expect([avatar.textContent, avatar.className, avatar.getAttribute('aria-hidden')]).toEqual([letter, 'avatar large', 'true']);
  });

  it('shows the picture, sent without a referrer, not draggable and with no text of its own', () => {
    const avatar = avatarOf({ avatarUrl: 'https://cdn.test/me.png' });
    const img = avatar.querySelector('img')!;
    expect([img.getAttribute('src'), img.getAttribute('alt'), img.getAttribute('referrerpolicy'), img.getAttribute('draggable')]).toEqual([
      'https://cdn.test/me.png',
      '',
      'no-referrer',
      'false',
    ]);
    expect(avatar.textContent).toBe('');
  });
});

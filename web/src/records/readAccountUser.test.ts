import { describe, expect, it } from 'vitest';
import { readAccountUser } from './readAccountUser';

describe('readAccountUser', () => {
  it('keeps the record whole and reads the shown fields', () => {
    const user = {
      id: 'u1', username: 'player', displayName: 'Player', email: 'p@x.test', emailVerified: true,
      avatarUrl: 'https://x.test/a.png', hasPassword: true, createdAt: 1767225600,
      identities: [{ provider: 'google', email: 'p@gmail.test', linkedAt: 1767225700 }], plan: 'gold',
    };
    expect(readAccountUser(user)).toEqual(user);
  });

  it.each([
    { why: 'null', value: null },
    { why: 'a text', value: 'u1' },
    { why: 'no id', value: { username: 'player' } },
    { why: 'an empty id', value: { id: '' } },
    { why: 'a numeric id', value: { id: 7 } },
  ])('is no user with $why', ({ value }) => {
    expect(readAccountUser(value)).toBeNull();
  });

  // Regression: an object where a text is expected used to reach the screens and blank the window.
  it('reads fields of the wrong kind as their empty values', () => {
    const user = readAccountUser({
      id: 'u1', username: { first: 'a' }, displayName: 3, email: null, emailVerified: 'yes', avatarUrl: ['x'],
      hasPassword: 1, createdAt: 'yesterday', identities: { google: true },
    });
    expect(user).toEqual({
      id: 'u1', username: '', displayName: '', email: '', emailVerified: false, avatarUrl: '',
      hasPassword: false, createdAt: 0, identities: [],
    });
  });

  it.each([
    { why: 'an infinite creation time reads as unknown', createdAt: Infinity, read: 0 },
    { why: 'NaN reads as unknown', createdAt: NaN, read: 0 },
  ])('$why', ({ createdAt, read }) => {
    expect(readAccountUser({ id: 'u1', createdAt })?.createdAt).toBe(read);
  });

  it('drops identities that are no records and blanks their odd fields', () => {
    const user = readAccountUser({ id: 'u1', identities: [null, 'google', { provider: 5, email: 'e@x.test', linkedAt: '1' }] });
    expect(user?.identities).toEqual([{ provider: '', email: 'e@x.test', linkedAt: 0 }]);
  });
});

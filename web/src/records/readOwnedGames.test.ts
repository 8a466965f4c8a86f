import { describe, expect, it } from 'vitest';
import { readOwnedGames } from './readOwnedGames';

describe('readOwnedGames', () => {
  it.each([
    { why: 'the answer as sent', answer: { admin: true, owned: ['a', 'b'] }, read: { admin: true, owned: ['a', 'b'] } },
    { why: 'admin only when exactly true', answer: { admin: 'true', owned: [] }, read: { admin: false, owned: [] } },
    // Regression rows: an odd list used to reach the ownership map as it was.
    { why: 'owned that is no list reads as none', answer: { owned: 'a,b' }, read: { admin: false, owned: [] } },
    { why: 'ids that are no text are dropped', answer: { owned: ['a', 7, null, { id: 'b' }] }, read: { admin: false, owned: ['a'] } },
    { why: 'an answer that is no object reads as nothing owned', answer: [], read: { admin: false, owned: [] } },
  ])('$why', ({ answer, read }) => {
    expect(readOwnedGames(answer)).toEqual(read);
  });
});

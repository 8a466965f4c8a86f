import { describe, expect, it } from 'vitest';
import { errorText } from './errorText';

class ApiLikeError {
  constructor(readonly message: string, readonly status: number) {}
}

describe('errorText', () => {
  it.each([
    { why: 'the shell rejects with its one line of text', error: 'Invalid game id', text: 'Invalid game id' },
    { why: 'an empty text stays empty', error: '', text: '' },
    { why: 'an exception shows its message, not its name', error: new TypeError('bridge gone'), text: 'bridge gone' },
    { why: 'an account-client error is an object with a text message', error: new ApiLikeError('Wrong password', 401), text: 'Wrong password' },
    { why: 'a number shows its decimal form', error: 42, text: '42' },
    { why: 'null has a plain string form', error: null, text: 'null' },
    { why: 'undefined has a plain string form', error: undefined, text: 'undefined' },
    { why: 'a message that is not text is no message', error: { message: 7 }, text: '[object Object]' },
    { why: 'an object without a prototype has no String() form, yet must not throw', error: Object.create(null) as object, text: '[object Object]' },
  ])('$why', ({ error, text }) => {
    expect(errorText(error)).toBe(text);
  });
});

import { afterEach, describe, expect, it, vi } from 'vitest';
import { errorText } from '../records/errorText';
import { fakeFetch, type FakeAnswer } from '../test/fakeFetch';
import { ApiError } from './ApiError';
import { apiRequest } from './apiRequest';

afterEach(() => {
  vi.unstubAllGlobals();
});

async function failureOf(answer: FakeAnswer) {
  fakeFetch({ '/x': answer });
  return apiRequest('https://api.test', 'GET', '/x').then(
    () => {
      throw new Error('expected a failure');
    },
    (error: unknown) => error,
  );
}

describe('apiRequest', () => {
  it('sends the launcher headers, the JSON body and no browser credentials to the trimmed address', async () => {
    const server = fakeFetch({ '/api/auth/login': { status: 200, body: { ok: 1 } } });
    await apiRequest('https://api.test//', 'POST', '/api/auth/login', { login: 'a' }, 'tok');
    expect(server.sent).toEqual([
      {
        url: 'https://api.test/api/auth/login',
        method: 'POST',
        headers: {
          'Content-Type': 'application/json',
          'X-QVX-CSRF': '1',
          'X-QVX-Client': 'launcher',
          Authorization: 'Bearer tok',
        },
        credentials: 'omit',
        body: { login: 'a' },
      },
    ]);
  });

  it('sends no body and no authorisation when it has neither', async () => {
    const server = fakeFetch({ '/api/auth/providers': { status: 200, body: {} } });
    await apiRequest('https://api.test', 'GET', '/api/auth/providers');
    expect(server.sent[0]!.body).toBeNull();
    expect(server.sent[0]!.headers).not.toHaveProperty('Authorization');
  });

  it.each([
    { why: 'an object is the answer', answer: { status: 200, body: { token: 't' } }, read: { token: 't' } },
    { why: 'an empty body counts as {}', answer: { status: 204 }, read: {} },
    { why: 'a body that is not JSON counts as {}', answer: { status: 200, text: '<html>' }, read: {} },
    // Regression: null used to be read as the answer and then fail with a TypeError.
    { why: 'null counts as {}', answer: { status: 200, text: 'null' }, read: {} },
    { why: 'a list counts as {}', answer: { status: 200, text: '[{"token":"t"}]' }, read: {} },
    { why: 'a number counts as {}', answer: { status: 200, text: '7' }, read: {} },
    { why: 'a text counts as {}', answer: { status: 200, text: '"token"' }, read: {} },
  ])('reads the answer: $why', async ({ answer, read }) => {
    fakeFetch({ '/x': answer });
    expect(await apiRequest('https://api.test', 'GET', '/x')).toEqual(read);
  });

  it.each([
    {
      why: 'a full error object gives exactly its message, code and field, with the status',
      answer: { status: 422, body: { error: { code: 'weak_password', message: 'Too short.', field: 'password' } } },
      failure: { message: 'Too short.', code: 'weak_password', field: 'password', status: 422 },
    },
    {
      why: '502 without a body gives the translated status text and code',
      answer: { status: 502 },
      failure: { message: 'The server answered with 502.', code: 'http_502', field: undefined, status: 502 },
    },
    {
      why: 'an empty message and code count as none',
      answer: { status: 500, body: { error: { code: '', message: '' } } },
      failure: { message: 'The server answered with 500.', code: 'http_500', field: undefined, status: 500 },
    },
    {
      why: 'an error that is no object counts as none',
      answer: { status: 409, body: { error: 'taken' } },
      failure: { message: 'The server answered with 409.', code: 'http_409', field: undefined, status: 409 },
    },
    {
      why: 'fields of the wrong kind count as missing',
      answer: { status: 400, body: { error: { code: 4, message: { text: 'x' }, field: ['login'] } } },
      failure: { message: 'The server answered with 400.', code: 'http_400', field: undefined, status: 400 },
    },
    {
      why: 'a request that never reaches the server is a network failure with status 0',
      answer: { network: true as const },
      failure: { message: "Can't reach the Quillmarsh server. Check your internet connection.", code: 'network', field: undefined, status: 0 },
    },
  ])('fails: $why', async ({ answer, failure }) => {
    const error = await failureOf(answer as FakeAnswer);
    expect(error).toBeInstanceOf(ApiError);
    const { message, code, field, status } = error as ApiError;
    expect({ message, code, field, status }).toEqual(failure);
    expect(errorText(error)).toBe(failure.message);
  });
});

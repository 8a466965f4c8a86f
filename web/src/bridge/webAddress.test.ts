import { describe, expect, it } from 'vitest';
import { webAddress } from './webAddress';

const INVALID = 'That address is not valid';
const NOT_WEB = 'Only web addresses can be opened';

describe('webAddress refuses what the launcher refuses, with its texts', () => {
  it.each([
    { given: 'https://example.test/a?b=c#d', address: 'https://example.test/a?b=c#d', why: 'https as it is' },
    { given: 'http://example.test', address: 'http://example.test/', why: 'http, written normalised' },
    { given: 'HTTPS://EXAMPLE.test/Path', address: 'https://example.test/Path', why: 'upper-case scheme and host accepted, written in lower case' },
    { given: '  https://example.test/\n', address: 'https://example.test/', why: 'surrounding blanks and line breaks are dropped' },
  ])('opens $given: $why', ({ given, address }) => {
    expect(webAddress(given)).toEqual({ ok: true, address });
  });

  it.each([
    { given: 'mailto:someone@example.test', error: NOT_WEB, why: 'mailto' },
    { given: 'ftp://example.test/', error: NOT_WEB, why: 'ftp' },
    { given: 'file:///etc/passwd', error: NOT_WEB, why: 'file' },
    { given: 'javascript:alert(1)', error: NOT_WEB, why: 'a script address would run in the page' },
    { given: 'plain words', error: INVALID, why: 'plain words' },
    { given: '/relative/path', error: INVALID, why: 'a relative address' },
    { given: '', error: INVALID, why: 'nothing at all' },
    { given: 'http:example.com', error: INVALID, why: 'no authority, though the URL parser would supply one' },
    { given: 'https://', error: INVALID, why: 'no host' },
    { given: 'https://exa mple.test/', error: INVALID, why: 'a blank inside the host' },
    { given: '1http://example.test', error: INVALID, why: 'a scheme must begin with a letter' },
  ])('refuses $given: $why', ({ given, error }) => {
    expect(webAddress(given)).toEqual({ ok: false, error });
  });
});

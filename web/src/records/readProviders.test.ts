import { describe, expect, it } from 'vitest';
import { readProviders, readSiteUrl } from './readProviders';

describe('readSiteUrl', () => {
  it.each([
    { why: 'a plain https address', value: 'https://site.test', read: 'https://site.test' },
    { why: 'trailing slashes go', value: 'https://h//', read: 'https://h' },
    { why: 'a path stays', value: 'http://site.test:8080/games/', read: 'http://site.test:8080/games' },
    // Regression rows: the address used to be taken as sent.
    { why: 'a relative address', value: '/site', read: null },
    { why: 'another scheme', value: 'javascript:alert(1)', read: null },
    { why: 'a file address', value: 'file:///etc/passwd', read: null },
    { why: 'user info', value: 'https://user:pw@site.test', read: null },
    { why: 'a query', value: 'https://site.test/?ref=launcher', read: null },
    { why: 'an empty query', value: 'https://site.test/?', read: null },
    { why: 'a fragment', value: 'https://site.test/#top', read: null },
    { why: 'no text', value: { href: 'https://site.test' }, read: null },
  ])('$why', ({ value, read }) => {
    expect(readSiteUrl(value)).toBe(read);
  });
});

describe('readProviders', () => {
  it('falls back to the given website address when the answer has no usable one', () => {
    expect(readProviders({ siteUrl: 'ftp://site.test' }, 'https://api.test').siteUrl).toBe('https://api.test');
    expect(readProviders(null, 'https://api.test')).toEqual({ providers: [], siteUrl: 'https://api.test' });
  });

  // Regression rows: odd entries used to reach the gate as they were.
  it.each([
    { why: 'providers that are no list read as none', providers: { google: {} }, read: [] },
    { why: 'entries without a text id or label are dropped', providers: [{ id: 'a' }, { label: 'B' }, { id: 1, label: 'C' }, null, { id: 'd', label: 'D' }], read: [{ id: 'd', label: 'D', simulated: false }] },
    { why: 'simulated only when exactly true', providers: [{ id: 'a', label: 'A', simulated: 'true' }, { id: 'b', label: 'B', simulated: true }], read: [{ id: 'a', label: 'A', simulated: false }, { id: 'b', label: 'B', simulated: true }] },
  ])('$why', ({ providers, read }) => {
    expect(readProviders({ providers }, 'https://api.test').providers).toEqual(read);
  });
});

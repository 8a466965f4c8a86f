import { field, isObject, listOf } from './fields';

export interface Provider {
  id: string;
  label: string;
  simulated: boolean;
}

export interface Providers {
  providers: Provider[];
  siteUrl: string;
}

function readProvider(value: unknown): Provider | null {
  if (!isObject(value)) return null;
  const id = field(value, 'id');
  const label = field(value, 'label');
  if (typeof id !== 'string' || typeof label !== 'string') return null;
  return { id, label, simulated: field(value, 'simulated') === true };
}

// The website's address is handed to the native side and opened in the browser, so only a
// plain absolute http(s) address is taken: no user info, query or fragment.
export function readSiteUrl(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  let url: URL;
  try {
    url = new URL(value);
  } catch {
    return null;
  }
  if (url.protocol !== 'https:' && url.protocol !== 'http:') return null;
  if (url.username !== '' || url.password !== '' || value.includes('?') || value.includes('#')) return null;
  return url.href.replace(/\/+$/, '');
}

// The providers answer; `fallbackSite` (the trimmed API address) stands in for a missing or
// unusable website address.
export function readProviders(answer: unknown, fallbackSite: string): Providers {
  const record = isObject(answer) ? answer : {};
  return {
    providers: listOf(field(record, 'providers'))
      .map(readProvider)
      .filter((p): p is Provider => p !== null),
    siteUrl: readSiteUrl(field(record, 'siteUrl')) ?? fallbackSite,
  };
}

// Decides which addresses may be opened in the user's browser, with the launcher's own
// texts, so that the preview refuses exactly what the launcher refuses.

export type WebAddress = { ok: true; address: string } | { ok: false; error: string };

const INVALID = 'That address is not valid';
const NOT_WEB = 'Only web addresses can be opened';

const SCHEME = /^[A-Za-z][A-Za-z0-9+.-]*$/;

// URL standard: leading and trailing C0 controls and spaces are dropped, tabs and line
// breaks removed anywhere.
function strip(text: string): string {
  return text.replace(/^[\u0000-\u0020]+|[\u0000-\u0020]+$/g, '').replace(/[\t\n\r]/g, '');
}

export function webAddress(given: string): WebAddress {
  if (typeof given !== 'string') return { ok: false, error: INVALID };
  const text = strip(given);
  // The scheme decides between "not valid" and "not a web address" before anything else.
  const colon = text.indexOf(':');
  const scheme = colon > 0 ? text.slice(0, colon) : '';
  if (!SCHEME.test(scheme)) return { ok: false, error: INVALID };
  const lower = scheme.toLowerCase();
  if (lower !== 'http' && lower !== 'https') return { ok: false, error: NOT_WEB };
  // Web addresses need an authority; the parser would take "http:example.com" as one.
  if (!text.startsWith('://', colon)) return { ok: false, error: INVALID };
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return { ok: false, error: INVALID };
  }
  if (url.hostname === '') return { ok: false, error: INVALID };
  return { ok: true, address: url.href };
}

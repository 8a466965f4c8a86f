// The page's web storage as tests set it up and read it back.
import assert from 'node:assert/strict';

// The only keys the interface may keep.
export const PAGE_KEYS = ['qm-lang', 'qvx.session.v2', 'qm-season', 'qm-xmas-snow'];

// Stores a session record as the interface does ("remember me": local storage), before
// any page script runs.
export function storeSession(page, { serverUrl, token, user }) {
  return page.addInitScript(
    (text) => localStorage.setItem('qvx.session.v2', text),
    JSON.stringify({ serverUrl, token, user }),
  );
}

export function storageKeys(page) {
  return page.evaluate(() => ({ local: Object.keys(localStorage).sort(), session: Object.keys(sessionStorage).sort() }));
}

export async function assertOnlyPageKeys(page) {
  const { local, session } = await storageKeys(page);
  for (const key of [...local, ...session]) assert.ok(PAGE_KEYS.includes(key), `unexpected storage key ${key}`);
}

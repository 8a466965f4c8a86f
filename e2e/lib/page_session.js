// The demo accounts of the stand-in studio, and signing one in from the page as the sign-in
// gate would ("keep me signed in"), so that the next start of the launcher finds the session.
import { waitFor } from './wait.js';

export const PLAYER = { login: 'player', password: 'moss-and-tide-1' };
export const ADMIN = { login: 'admin', password: 'lantern-keeper-2' };

export function storePageSession(session, account) {
  return session.call(async ({ login, password }) => {
    const { serverUrl } = await window.__QUILLMARSH_IPC__.invoke('get_settings');
    const res = await fetch(`${serverUrl}/api/auth/login`, {
      method: 'POST',
      headers: { 'content-type': 'application/json', 'x-qvx-csrf': '1', 'x-qvx-client': 'launcher' },
      body: JSON.stringify({ login, password, remember: true }),
    });
    if (res.status !== 200) throw `signing in answered ${res.status}`;
    const { token, user } = await res.json();
    localStorage.setItem('qvx.session.v2', JSON.stringify({ serverUrl, token, user }));
  }, account);
}

// Signs an account in through the gate's form with "Keep me signed in", typed as the page
// sees typing: each value set, then an input event.
export async function signInAtGate(session, { login, password }) {
  // The gate may still be settling (its providers arriving) when the form first shows, and a
  // render then can drop what was typed: type again until the form holds both.
  await waitFor(() => session.executeSync(`
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    const fields = [['sign-login', arguments[0]], ['sign-password', arguments[1]]]
      .map(([id, value]) => [document.getElementById(id), value]);
    if (fields.every(([input, value]) => input.value === value)) return true;
    for (const [input, value] of fields) {
      setValue.call(input, value);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    }
    return false;
  `, [login, password]), { timeoutMs: 10_000, intervalMs: 200, what: 'the sign-in form to hold what was typed' });
  await session.executeSync(`
    const keep = [...document.querySelectorAll('.gate input[type=checkbox]')]
      .find((box) => box.closest('label')?.textContent.includes('Keep me signed in'));
    if (!keep.checked) keep.click();
    document.querySelector('.gate form.auth-form').requestSubmit();
  `);
}

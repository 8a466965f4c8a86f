// The demo accounts of the stand-in studio, and signing one in from the page as the sign-in
// gate would ("keep me signed in"), so that the next start of the launcher finds the session.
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
export function signInAtGate(session, { login, password }) {
  return session.executeSync(`
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    for (const [id, value] of [['sign-login', arguments[0]], ['sign-password', arguments[1]]]) {
      const input = document.getElementById(id);
      setValue.call(input, value);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    }
    const keep = [...document.querySelectorAll('.gate input[type=checkbox]')]
      .find((box) => box.closest('label')?.textContent.includes('Keep me signed in'));
    if (!keep.checked) keep.click();
    document.querySelector('.gate form.auth-form').requestSubmit();
  `, [login, password]);
}

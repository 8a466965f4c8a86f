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

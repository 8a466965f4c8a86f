import { describe, expect, it } from 'vitest';
import { loadSession } from '../../account';
import { gateTestHooks, settle, showGate, signedInAnswer } from '../../test/gateTesting';

gateTestHooks();

async function signInWith(login: string, password: string, answer = signedInAnswer()) {
  const gate = showGate({ script: { '/api/auth/login': answer } });
  await settle();
  gate.type('sign-login', login);
  gate.type('sign-password', password);
  return gate;
}

describe('SignInPanel', () => {
  it.each([
    { why: 'an empty login', login: '' },
    { why: 'a login of spaces', login: '   ' },
  ])('$why: asks for the login, marks it and sends nothing', async ({ login }) => {
    const gate = await signInWith(login, 'secret');
    gate.submit();
    await settle();
    expect(gate.error()).toBe('Enter your username or email.');
    expect(gate.invalid()).toEqual(['sign-login']);
    expect(gate.sentTo('/api/auth/login')).toEqual([]);
  });

  it.each([
    {
      why: "the server's message marks its field",
      answer: { status: 401, body: { error: { code: 'invalid_credentials', message: 'That password is not right.', field: 'password' } } },
      shown: 'That password is not right.',
      invalid: ['sign-password'],
    },
    {
      why: 'an unreachable server marks nothing',
      answer: { network: true as const },
      shown: "Can't reach the Quillmarsh server. Check your internet connection.",
      invalid: [],
    },
  ])('a failure shows in the panel: $why; the form can be sent again at once', async ({ answer, shown, invalid }) => {
    const gate = await signInWith('player', 'secret', answer);
    gate.submit();
    expect([gate.button('Signing in…').disabled, gate.error()]).toEqual([true, null]);
    await settle();
    expect([gate.error(), gate.invalid()]).toEqual([shown, invalid]);
    expect(gate.button('Sign in').disabled).toBe(false);
    gate.server.answer('/api/auth/login', signedInAnswer());
    gate.submit();
    expect(gate.error()).toBeNull();
    await settle();
    expect(gate.onSignedIn).toHaveBeenCalledTimes(1);
  });

  it.each([
    { why: 'kept: the session outlives the launcher', untick: false, remember: true },
    { why: 'not kept: the session ends with the page', untick: true, remember: false },
  ])('signs in and hands on the user, $why', async ({ untick, remember }) => {
    const gate = await signInWith(' player ', ' pass word ');
    if (untick) gate.tick('.auth-row .check input[type="checkbox"]');
    gate.submit();
    await settle();
    expect(gate.sentTo('/api/auth/login').map((r) => r.body)).toEqual([{ login: 'player', password: ' pass word ', remember }]);
    expect(gate.onSignedIn).toHaveBeenCalledWith(expect.objectContaining({ id: 'id-player', username: 'player' }));
    expect(loadSession()).toMatchObject({ token: 'tok', persist: remember });
    // The gate goes away now; until then the button stays busy.
    expect(gate.button('Signing in…').disabled).toBe(true);
  });
});

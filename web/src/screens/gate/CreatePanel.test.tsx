import { describe, expect, it } from 'vitest';
import { loadSession } from '../../account';
import { gateTestHooks, settle, showGate, signedInAnswer } from '../../test/gateTesting';

gateTestHooks();

interface CreateForm {
  password: string;
  confirm: string;
  terms: boolean;
}

async function createWith({ password, confirm, terms }: CreateForm, answer = signedInAnswer('newbie')) {
  const gate = showGate({ script: { '/api/auth/register': answer } });
  await settle();
  gate.click('Create an account');
  gate.type('create-username', ' newbie ');
  gate.type('create-email', ' new@example.test ');
  gate.type('create-password', password);
  gate.type('create-confirm', confirm);
  if (terms) gate.tick('.check.terms input[type="checkbox"]');
  gate.submit();
  await settle();
  return gate;
}

describe('CreatePanel', () => {
  it.each([
    { why: 'no password, before anything else', form: { password: '', confirm: 'other', terms: false }, shown: 'Choose a password.', invalid: ['create-password'] },
    { why: 'a confirmation that differs', form: { password: 'long enough', confirm: 'other', terms: false }, shown: "Those passwords don't match.", invalid: ['create-confirm'] },
    { why: 'terms not accepted', form: { password: 'long enough', confirm: 'long enough', terms: false }, shown: 'Please accept the Terms and Privacy Policy to continue.', invalid: ['create-terms'] },
  ])('stops at $why and sends nothing', async ({ form, shown, invalid }) => {
    const gate = await createWith(form);
    expect([gate.error(), gate.invalid()]).toEqual([shown, invalid]);
    expect(gate.sentTo('/api/auth/register')).toEqual([]);
    expect(gate.onSignedIn).not.toHaveBeenCalled();
  });

  it('with every check passed: one registration, kept across restarts, and the user handed on', async () => {
    const gate = await createWith({ password: 'long enough', confirm: 'long enough', terms: true });
    expect(gate.sentTo('/api/auth/register').map((r) => r.body)).toEqual([
      { username: 'newbie', email: 'new@example.test', password: 'long enough', displayName: '' },
    ]);
    expect(gate.onSignedIn).toHaveBeenCalledWith(expect.objectContaining({ username: 'newbie' }));
    expect(loadSession()).toMatchObject({ persist: true });
    expect(gate.button('Creating account…').disabled).toBe(true);
  });

  it("shows the server's refusal against its field, and lets the form be sent again", async () => {
    const taken = { status: 409, body: { error: { code: 'taken', message: 'That username is taken.', field: 'username' } } };
    const gate = await createWith({ password: 'long enough', confirm: 'long enough', terms: true }, taken);
    expect([gate.error(), gate.invalid()]).toEqual(['That username is taken.', ['create-username']]);
    expect(gate.button('Create account').disabled).toBe(false);
    // The form keeps what was typed; the user name field takes at most 24 characters.
    expect([gate.input('create-username').value, gate.input('create-username').maxLength]).toEqual([' newbie ', 24]);
  });
});

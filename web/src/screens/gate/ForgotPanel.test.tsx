import { describe, expect, it } from 'vitest';
import type { FakeAnswer } from '../../test/fakeFetch';
import { gateTestHooks, settle, showGate } from '../../test/gateTesting';

gateTestHooks();

async function resetFor(email: string, answer: FakeAnswer = { status: 202, body: {} }) {
  const gate = showGate({ script: { '/api/auth/password/forgot': answer } });
  await settle();
  gate.click('Forgot password?');
  gate.type('reset-email', email);
  gate.submit();
  await settle();
  return gate;
}

describe('ForgotPanel', () => {
  it('once sent, names the trimmed e-mail in place of the form; coming back shows the form again', async () => {
    const gate = await resetFor('  me@example.test ');
    expect(gate.sentTo('/api/auth/password/forgot').map((r) => r.body)).toEqual([{ email: 'me@example.test' }]);
    expect(gate.text('.auth-done[role="status"]')).toBe('If an account uses me@example.test, a reset link is on its way.');
    expect(gate.find('#reset-email')).toBeNull();
    gate.click('Back to sign in');
    gate.click('Forgot password?');
    expect([gate.find('.auth-done'), gate.input('reset-email').value]).toEqual([null, 'me@example.test']);
  });

  it.each([
    { why: 'no e-mail: asked for, marked, nothing sent', email: ' ', answer: undefined, shown: 'Enter the email on your account.', invalid: ['reset-email'], sent: 0 },
    { why: 'a server failure without a message', email: 'me@example.test', answer: { status: 502 }, shown: 'The server answered with 502.', invalid: [], sent: 1 },
  ])('$why', async ({ email, answer, shown, invalid, sent }) => {
    const gate = await resetFor(email, answer);
    expect([gate.error(), gate.invalid(), gate.sentTo('/api/auth/password/forgot').length]).toEqual([shown, invalid, sent]);
    expect(gate.button('Send reset link').disabled).toBe(false);
  });
});

import { describe, expect, it } from 'vitest';
import type { FakeAnswer } from '../../test/fakeFetch';
import { gateTestHooks, settle, showGate, type Gate } from '../../test/gateTesting';

gateTestHooks();

// A device start answer: polled every 5 s.
const started = (code: string): FakeAnswer => ({
  status: 200,
  body: { deviceCode: `device-${code}`, userCode: code, verificationUrlComplete: `https://site.test/device?code=${code}`, expiresIn: 600, interval: 5 },
});
const pending: FakeAnswer = { status: 200, body: { status: 'pending' } };
const approved: FakeAnswer = { status: 200, body: { status: 'approved', token: 'tok', user: { id: 'u9', username: 'wanderer' } } };

function browserGate(starts: FakeAnswer[], polls: FakeAnswer[] = [pending], openUrl?: (url: string) => Promise<null>) {
  return showGate({
    script: { '/api/auth/device/start': starts, '/api/auth/device/poll': polls },
    answers: openUrl ? { openUrl } : {},
  });
}

// The device codes polled, in order, from now on.
function pollsFrom(gate: Gate) {
  const before = gate.sentTo('/api/auth/device/poll').length;
  return () => gate.sentTo('/api/auth/device/poll').slice(before).map((r) => (r.body as { deviceCode: string }).deviceCode);
}
const opened = (gate: Gate) => gate.backend.log.filter((line) => line.startsWith('open_url'));
const alerts = (gate: Gate) => [...gate.container.querySelectorAll('[role="alert"]')].map((e) => e.textContent);

describe('BrowserPanel', () => {
  it('fetches a code, opens the page, shows the code and hands on the approved user', async () => {
    const gate = browserGate([started('ABCD-EFGH')], [pending, approved]);
    await settle();
    gate.click('Sign in with your browser');
    expect([gate.text('.auth-form h1'), gate.text('.waiting[role="status"]')]).toEqual(['Your browser', 'Getting a code…']);
    await settle();
    expect(gate.sentTo('/api/auth/device/start').map((r) => r.body)).toEqual([{ provider: '' }]);
    expect(opened(gate)).toEqual(['open_url https://site.test/device?code=ABCD-EFGH']);
    expect(gate.find('.device-code[role="group"]')?.getAttribute('aria-label')).toBe('Code');
    expect(gate.text('.device-code')).toBe('ABCD-EFGH');
    expect(gate.find('.auth-lede')?.innerHTML).toBe(
      'We opened your browser. Sign in there, then check this code matches and choose <b>Approve</b>.',
    );
    expect(gate.text('.waiting[role="status"]')).toBe('Waiting for approval…');

    gate.click('Open the page again');
    await settle(10_000);
    expect(opened(gate)).toHaveLength(2);
    expect(gate.onSignedIn).toHaveBeenCalledWith(expect.objectContaining({ id: 'u9', username: 'wanderer' }));
  });

  it("names the chosen provider and asks the server for it", async () => {
    const gate = browserGate([started('WXYZ')]);
    await settle();
    gate.click('Continue with Google');
    await settle();
    expect(gate.sentTo('/api/auth/device/start').map((r) => r.body)).toEqual([{ provider: 'google' }]);
    expect(gate.text('.auth-form h1')).toBe('Google');
    expect(gate.text('.auth-lede')).toBe('We opened your browser. Continue with Google there, then check this code matches and choose Approve.');
  });

  it('leaving while it waits ends the polling and shows nothing', async () => {
    const gate = browserGate([started('ABCD')]);
    await settle();
    gate.click('Sign in with your browser');
    await settle(5_000);
    const polls = pollsFrom(gate);
    gate.click('Use username and password');
    await settle(60_000);
    expect(polls()).toEqual([]);
    expect(alerts(gate)).toEqual([]);
    expect(gate.find('form.auth-form #sign-login')).not.toBeNull();
  });

  it.each([
    { why: 'denied in the browser', polls: [{ status: 200, body: { status: 'denied' } }], shown: 'Sign-in was cancelled in the browser.' },
    { why: 'expired', polls: [{ status: 200, body: { status: 'expired' } }], shown: 'The sign-in code expired. Try again.' },
    { why: 'a poll the server refuses', polls: [{ status: 400, body: { error: { code: 'invalid_device_code', message: 'That code is not known.' } } }], shown: 'That code is not known.' },
  ] as { why: string; polls: FakeAnswer[]; shown: string }[])('$why: its text, and "Try again" brings a new code', async ({ polls, shown }) => {
    const gate = browserGate([started('FIRST'), started('SECOND')], [...polls, pending]);
    await settle();
    gate.click('Sign in with your browser');
    await settle(5_000);
    expect(alerts(gate)).toEqual([shown]);
    expect(gate.find('.device-code')).toBeNull();
    gate.click('Try again');
    await settle();
    expect(gate.text('.device-code')).toBe('SECOND');
    expect(alerts(gate)).toEqual([]);
  });

  it("a start the server refuses shows the server's text", async () => {
    const gate = browserGate([{ status: 400, body: { error: { code: 'unknown_provider', message: 'No such provider.' } } }, started('AFTER')]);
    await settle();
    gate.click('Sign in with your browser');
    await settle();
    expect(alerts(gate)).toEqual(['No such provider.']);
    expect(opened(gate)).toEqual([]);
    gate.click('Try again');
    await settle();
    expect(gate.text('.device-code')).toBe('AFTER');
  });

  it('an address the browser may not open is the panel\'s error; trying again leaves one code polling', async () => {
    let refuse = true;
    const openUrl = () => (refuse ? Promise.reject('Only web addresses can be opened') : Promise.resolve(null));
    const gate = browserGate([started('FIRST'), started('SECOND')], [pending], openUrl);
    await settle();
    gate.click('Sign in with your browser');
    await settle();
    expect(alerts(gate)).toEqual(['Only web addresses can be opened']);
    refuse = false;
    gate.click('Try again');
    await settle();
    const polls = pollsFrom(gate);
    await settle(20_000);
    expect(polls()).toEqual(['device-SECOND', 'device-SECOND', 'device-SECOND', 'device-SECOND']);
    expect(alerts(gate)).toEqual([]);
  });

  it('leaving and coming back before the first code arrives leaves one code polling, the later one', async () => {
    const gate = browserGate([started('FIRST'), started('SECOND')]);
    await settle();
    // No answer comes in between these presses.
    gate.click('Sign in with your browser');
    gate.click('Use username and password');
    gate.click('Sign in with your browser');
    const polls = pollsFrom(gate);
    await settle(20_000);
    expect(gate.text('.device-code')).toBe('SECOND');
    expect(opened(gate)).toEqual(['open_url https://site.test/device?code=SECOND']);
    expect(polls()).toEqual(['device-SECOND', 'device-SECOND', 'device-SECOND', 'device-SECOND']);
  });

  it('a new server address while a code is on its way: that code is never opened or polled', async () => {
    const gate = browserGate([started('OLD'), started('NEW')]);
    await settle();
    gate.click('Sign in with your browser');
    gate.rerender('https://other.test');
    const polls = pollsFrom(gate);
    await settle(20_000);
    expect(gate.sentTo('/api/auth/device/start').map((r) => r.url)).toEqual([
      'https://api.test/api/auth/device/start',
      'https://other.test/api/auth/device/start',
    ]);
    expect(gate.text('.device-code')).toBe('NEW');
    expect(opened(gate)).toEqual(['open_url https://site.test/device?code=NEW']);
    expect(polls()).toEqual(['device-NEW', 'device-NEW', 'device-NEW', 'device-NEW']);
    expect(gate.sentTo('/api/auth/device/poll').every((r) => r.url.startsWith('https://other.test/'))).toBe(true);
  });
});

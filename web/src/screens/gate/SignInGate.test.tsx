import { afterEach, describe, expect, it, vi } from 'vitest';
import { gateTestHooks, GOOGLE, providersAnswer, settle, showGate } from '../../test/gateTesting';
import { season } from '../../test/seasonSwitch';

vi.mock('../../art/season', async (original) => (await import('../../test/seasonSwitch')).switchedSeason(original));

gateTestHooks();
afterEach(() => {
  season.on = false;
});

const socialButtons = (container: HTMLElement) =>
  [...container.querySelectorAll('.social-list > button.social-button')].map((b) => ({
    className: b.className,
    text: b.textContent,
    badgeTitle: b.querySelector('.test-badge')?.getAttribute('title') ?? null,
  }));

describe('SignInGate', () => {
  it('shows the hero as decoration, the language corner, and the sign-in panel first', async () => {
    const gate = showGate();
    await settle();
    const hero = gate.find('.gate > .gate-hero')!;
    expect(hero.getAttribute('aria-hidden')).toBe('true');
    expect([...hero.querySelectorAll('.gate-art svg[role="img"]')].map((c) => c.getAttribute('aria-label'))).toEqual([
      'Glasswing cover',
      'Hollow Keep cover',
      'Paper Comets cover',
    ]);
    expect(gate.text('.gate-copy .gate-kicker')).toBe('Quillmarsh account');
    expect(gate.find('.gate-hero .winter')).toBeNull();
    const picker = gate.find<HTMLSelectElement>('.gate-panel .language-corner select#gate-language')!;
    expect([picker.className, picker.labels[0]?.textContent]).toEqual(['language-select compact', 'Language']);
    expect(gate.text('.gate-panel h1')).toBe('Sign in');
  });

  it('greets the season in the festive weeks', async () => {
    season.on = true;
    const gate = showGate();
    await settle();
    expect(gate.text('.gate-copy .gate-kicker')).toBe('Happy holidays from Quillmarsh');
    expect(gate.find('.gate-hero .winter')).not.toBeNull();
  });

  it('offers each provider in the answer\'s order, a test one with its badge, then the plain browser', async () => {
    const gate = showGate();
    await settle();
    expect(socialButtons(gate.container)).toEqual([
      { className: 'social-button', text: 'Continue with Google', badgeTitle: null },
      { className: 'social-button', text: 'Continue with Test AccountTest', badgeTitle: 'A test sign-in: no real account is used' },
      { className: 'social-button subtle', text: 'Sign in with your browser', badgeTitle: null },
    ]);
    expect(gate.find('.server-line')).toBeNull();
    expect(gate.sentTo('/api/auth/providers').map((r) => r.url)).toEqual(['https://api.test/api/auth/providers']);
  });

  it('without the providers: the server line, the browser button alone, and the terms at the server address', async () => {
    const gate = showGate({ serverUrl: 'https://api.test//', script: { '/api/auth/providers': { network: true } } });
    await settle();
    expect(gate.find('.server-line[role="alert"] .dot.off[aria-hidden="true"]')).not.toBeNull();
    expect(gate.text('.server-line')).toBe("Can't reach Quillmarsh. Check your internet connection.");
    expect(socialButtons(gate.container).map((b) => b.text)).toEqual(['Sign in with your browser']);

    gate.click('Create an account');
    gate.click('Terms');
    gate.click('Privacy Policy');
    expect(gate.backend.log).toEqual(['open_url https://api.test/terms.html', 'open_url https://api.test/privacy.html']);
  });

  it("opens the terms on the website the server names, and ignores a page that does not open", async () => {
    const gate = showGate({
      script: { '/api/auth/providers': providersAnswer([], 'https://site.test/studio') },
      answers: { openUrl: () => Promise.reject('Only web addresses can be opened') },
    });
    await settle();
    gate.click('Create an account');
    gate.click('Terms');
    await settle();
    expect(gate.backend.log).toEqual(['open_url https://site.test/studio/terms.html']);
    expect(gate.find('[role="alert"]')).toBeNull();
    expect(gate.find<HTMLInputElement>('.check.terms input')!.checked).toBe(false);
  });

  it("drops the providers' answer of a server address that has since changed", async () => {
    const gate = showGate({
      script: { '/api/auth/providers': [providersAnswer([GOOGLE], 'https://old-site.test'), { network: true }] },
    });
    // The new address is set before the first answer comes in.
    gate.rerender('https://new.test');
    await settle();
    expect(gate.sentTo('/api/auth/providers').map((r) => r.url)).toEqual([
      'https://api.test/api/auth/providers',
      'https://new.test/api/auth/providers',
    ]);
    expect(gate.find('.server-line')).not.toBeNull();
    gate.click('Create an account');
    gate.click('Terms');
    expect(gate.backend.log).toEqual(['open_url https://new.test/terms.html']);
  });

  it('shows the notice above the sign-in panel only', async () => {
    const gate = showGate({ notice: 'Your session ended. Please sign in again.' });
    await settle();
    const notice = () => gate.find('.gate-panel > .auth-notice[role="status"]');
    expect(notice()?.textContent).toBe('Your session ended. Please sign in again.');
    expect(notice()?.nextElementSibling?.matches('form.auth-form')).toBe(true);
    for (const [away, back] of [
      ['Create an account', 'Sign in'],
      ['Forgot password?', 'Back to sign in'],
      ['Continue with Google', 'Use username and password'],
    ]) {
      gate.click(away!);
      expect(notice(), away).toBeNull();
      gate.click(back!);
      expect(notice(), back).not.toBeNull();
    }
    gate.rerender('https://api.test', '');
    expect(notice()).toBeNull();
  });

  it('keeps the e-mail from the create panel to the reset panel and back', async () => {
    const gate = showGate();
    await settle();
    gate.click('Create an account');
    gate.type('create-email', 'me@example.test');
    gate.type('create-username', 'me');
    gate.click('Sign in');
    gate.click('Forgot password?');
    expect(gate.input('reset-email').value).toBe('me@example.test');
    gate.type('reset-email', 'other@example.test');
    gate.click('Back to sign in');
    gate.click('Create an account');
    expect([gate.input('create-email').value, gate.input('create-username').value]).toEqual(['other@example.test', '']);
  });

  it('hands on no user once it is gone', async () => {
    const gate = showGate({ script: { '/api/auth/login': { status: 200, body: { token: 'tok', user: { id: 'u1' } } } } });
    await settle();
    gate.type('sign-login', 'player');
    gate.type('sign-password', 'secret');
    gate.submit();
    gate.unmount();
    await settle();
    expect(gate.sentTo('/api/auth/login')).toHaveLength(1);
    expect(gate.onSignedIn).not.toHaveBeenCalled();
  });
});

import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render } from '../../test/render';
import { testAccount } from '../../test/testProfile';
import { SignInMethods } from './SignInMethods';

afterEach(cleanup);

const identity = (provider: string, email = '') => ({ provider, email, linkedAt: 1_767_225_600 });

function showMethods(more: Record<string, unknown>) {
  const onManage = vi.fn();
  const { container } = render(<SignInMethods account={testAccount(more)} onManage={onManage} />);
  const methods = [...container.querySelectorAll('ul.methods > li.method')].map((li) => {
    const icon = li.querySelector('.method-icon')!;
    return [icon.className, icon.textContent, li.querySelector('.method-label')!.textContent, li.querySelector('.method-email')?.textContent ?? null];
  });
  return { container, methods, onManage };
}

describe('SignInMethods', () => {
  it('no password and Google: only "Google", with its e-mail', () => {
    const { methods } = showMethods({ hasPassword: false, identities: [identity('google', 'me@gmail.test')] });
    expect(methods).toEqual([['method-icon google', 'G', 'Google', 'me@gmail.test']]);
  });

  it('the password first, then the identities in order; a class only for the providers the page knows', () => {
    const { methods } = showMethods({
      hasPassword: true,
      identities: [identity('facebook', 'me@fb.test'), identity('dock'), identity('splash'), identity('github')],
    });
    expect(methods).toEqual([
      ['method-icon password', 'U', 'Username and password', null],
      ['method-icon facebook', 'F', 'Facebook', 'me@fb.test'],
      ['method-icon', 'D', 'dock', null],
      ['method-icon', 'S', 'splash', null],
      ['method-icon', 'G', 'github', null],
    ]);
  });

  it('hides the round marks from assistive technology, and "Manage on the website" calls onManage', () => {
    const { container, onManage } = showMethods({ identities: [identity('google')] });
    expect([...container.querySelectorAll('.method-icon')].map((i) => i.getAttribute('aria-hidden'))).toEqual(['true', 'true']);
    const manage = container.querySelector('button.button.ghost.small') as HTMLButtonElement;
    expect(manage.textContent).toBe('Manage on the website');
    act(() => manage.click());
    expect(onManage).toHaveBeenCalledTimes(1);
  });
});

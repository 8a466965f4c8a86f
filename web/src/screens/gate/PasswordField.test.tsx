import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render } from '../../test/render';
import { PasswordField } from './PasswordField';

afterEach(cleanup);

describe('PasswordField', () => {
  it('shows and hides what was typed, its button named for what a press does', () => {
    const { container } = render(
      <PasswordField id="pw" label="Password" value="s3cret" onChange={() => {}} autoComplete="new-password" invalid hint="At least 8 characters." />,
    );
    const input = container.querySelector<HTMLInputElement>('.auth-field .auth-input input#pw')!;
    const reveal = container.querySelector<HTMLButtonElement>('.auth-input button.auth-reveal')!;
    const state = () => [input.type, reveal.getAttribute('aria-label'), reveal.getAttribute('aria-pressed')];
    expect(state()).toEqual(['password', 'Show password', 'false']);
    act(() => reveal.click());
    expect(state()).toEqual(['text', 'Hide password', 'true']);
    act(() => reveal.click());
    expect(state()).toEqual(['password', 'Show password', 'false']);
    expect([input.labels?.[0]?.textContent, input.getAttribute('aria-invalid'), input.getAttribute('autocomplete')]).toEqual([
      'Password',
      'true',
      'new-password',
    ]);
    expect(container.querySelector(`#${input.getAttribute('aria-describedby')}.hint`)?.textContent).toBe('At least 8 characters.');
  });
});

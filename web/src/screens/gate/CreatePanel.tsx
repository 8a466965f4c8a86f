import { useState, type ReactNode } from 'react';
import { register, type AccountUser } from '../../account';
import { translateRich, useTranslate } from '../../i18n';
import { AuthForm } from './AuthForm';
import { createFailure } from './createChecks';
import { EmailField } from './EmailField';
import { Field } from './Field';
import { FormError } from './FormError';
import { PasswordField } from './PasswordField';
import { useFormRequest } from './useFormRequest';

interface CreatePanelProps {
  serverUrl: string;
  providerBlock: ReactNode;
  // Shared with the reset panel, so it is typed once.
  email: string;
  onEmail(email: string): void;
  // Opens a page of the studio website ("terms.html").
  onSitePage(page: string): void;
  onSignedIn(user: AccountUser): void;
  onSignIn(): void;
}

/** Creating an account. */
export function CreatePanel({ serverUrl, providerBlock, email, onEmail, onSitePage, onSignedIn, onSignIn }: CreatePanelProps) {
  const t = useTranslate();
  const [username, setUsername] = useState('');
  const [password, setPassword] = useState('');
  const [confirm, setConfirm] = useState('');
  const [termsAccepted, setTermsAccepted] = useState(false);
  const { error, busy, run } = useFormRequest();

  const submit = () =>
    run({
      check: createFailure({ password, confirm, termsAccepted }, t),
      send: () => register(serverUrl, { username, email, password }),
      onDone: onSignedIn,
    });
  const invalid = (field: string) => error?.field === field;
  const pageLink = (key: string, page: string) => (
    <button type="button" className="text-link" onClick={() => onSitePage(page)}>
      {t(key)}
    </button>
  );

  return (
    <AuthForm kicker={t('auth.join')} title={t('auth.createTitle')} lede={t('auth.createLede')} onSubmit={submit}>
      {providerBlock}
      <Field
        id="create-username"
        label={t('common.username')}
        hint={t('auth.usernameHint')}
        type="text"
        value={username}
        onChange={(event) => setUsername(event.target.value)}
        autoComplete="username"
        autoCapitalize="none"
        spellCheck={false}
        maxLength={24}
        invalid={invalid('username')}
      />
      <EmailField id="create-email" email={email} onEmail={onEmail} invalid={invalid('email')} />
      <PasswordField
        id="create-password"
        label={t('common.password')}
        hint={t('auth.passwordHint')}
        value={password}
        onChange={setPassword}
        autoComplete="new-password"
        invalid={invalid('password')}
      />
      <PasswordField
        id="create-confirm"
        label={t('auth.confirm')}
        value={confirm}
        onChange={setConfirm}
        autoComplete="new-password"
        invalid={invalid('confirm')}
      />
      <label className="check terms">
        <input
          id="create-terms"
          type="checkbox"
          checked={termsAccepted}
          onChange={(event) => setTermsAccepted(event.target.checked)}
          aria-invalid={invalid('terms') || undefined}
        />
        <span>
          {translateRich('auth.agree', {
            terms: pageLink('auth.terms', 'terms.html'),
            privacy: pageLink('auth.privacy', 'privacy.html'),
          })}
        </span>
      </label>
      <FormError error={error} />
      <button type="submit" className="button primary large block" disabled={busy}>
        {t(busy ? 'auth.creating' : 'auth.createTitle')}
      </button>
      <p className="auth-switch">
        {t('auth.haveAccount')}{' '}
        <button type="button" className="text-link" onClick={onSignIn}>
          {t('common.signIn')}
        </button>
      </p>
    </AuthForm>
  );
}

import { useState, type ReactNode } from 'react';
import { signIn, type AccountUser } from '../../account';
import { useTranslate } from '../../i18n';
import { Field } from './Field';
import { FormError } from './FormError';
import { formError, type FormFailure } from './formError';
import { PasswordField } from './PasswordField';

interface SignInPanelProps {
  serverUrl: string;
  providerBlock: ReactNode;
  onSignedIn(user: AccountUser): void;
  onForgot(): void;
  onCreate(): void;
}

/** Signing in with a user name or e-mail and a password. */
export function SignInPanel({ serverUrl, providerBlock, onSignedIn, onForgot, onCreate }: SignInPanelProps) {
  const t = useTranslate();
  const [login, setLogin] = useState('');
  const [password, setPassword] = useState('');
  const [keep, setKeep] = useState(true);
  const [error, setError] = useState<FormFailure | null>(null);
  const [busy, setBusy] = useState(false);

  const submit = () => {
    if (busy) return;
    setError(null);
    setBusy(true);
    // The account client checks the input itself and sends nothing when it is missing.
    // On success the gate goes away, so busy stays.
    signIn(serverUrl, login, password, keep).then(onSignedIn, (failure: unknown) => {
      setError(formError(failure));
      setBusy(false);
    });
  };

  return (
    <form
      className="auth-form"
      noValidate
      onSubmit={(event) => {
        event.preventDefault();
        submit();
      }}
    >
      <p className="auth-kicker">{t('auth.welcome')}</p>
      <h1>{t('common.signIn')}</h1>
      <p className="auth-lede">{t('auth.lede')}</p>
      {providerBlock}
      <Field
        id="sign-login"
        label={t('auth.login')}
        type="text"
        value={login}
        onChange={(event) => setLogin(event.target.value)}
        autoComplete="username"
        autoCapitalize="none"
        spellCheck={false}
        invalid={error?.field === 'login'}
      />
      <PasswordField
        id="sign-password"
        label={t('common.password')}
        value={password}
        onChange={setPassword}
        autoComplete="current-password"
        invalid={error?.field === 'password'}
      />
      <div className="auth-row">
        <label className="check">
          <input type="checkbox" checked={keep} onChange={(event) => setKeep(event.target.checked)} />
          <span>{t('auth.keep')}</span>
        </label>
        <button type="button" className="text-link" onClick={onForgot}>
          {t('auth.forgot')}
        </button>
      </div>
      <FormError error={error} />
      <button type="submit" className="button primary large block" disabled={busy}>
        {t(busy ? 'auth.signingIn' : 'common.signIn')}
      </button>
      <p className="auth-switch">
        {t('auth.newHere')}{' '}
        <button type="button" className="text-link" onClick={onCreate}>
          {t('auth.createLink')}
        </button>
      </p>
    </form>
  );
}

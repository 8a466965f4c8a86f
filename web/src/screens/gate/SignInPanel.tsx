import { useState, type ReactNode } from 'react';
import { signIn, type AccountUser } from '../../account';
import { useTranslate } from '../../i18n';
import { AuthForm } from './AuthForm';
import { Field } from './Field';
import { FormError } from './FormError';
import { PasswordField } from './PasswordField';
import { useFormRequest } from './useFormRequest';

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
  const { error, busy, run } = useFormRequest();

  // The account client checks the input itself and sends nothing when it is missing.
  const submit = () => run({ send: () => signIn(serverUrl, login, password, keep), onDone: onSignedIn });

  return (
    <AuthForm kicker={t('auth.welcome')} title={t('common.signIn')} lede={t('auth.lede')} onSubmit={submit}>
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
    </AuthForm>
  );
}

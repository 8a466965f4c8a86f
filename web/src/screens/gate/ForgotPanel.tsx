import { useState } from 'react';
import { requestPasswordReset } from '../../account';
import { useTranslate } from '../../i18n';
import { AuthForm } from './AuthForm';
import { EmailField } from './EmailField';
import { FormError } from './FormError';
import { useFormRequest } from './useFormRequest';

interface ForgotPanelProps {
  serverUrl: string;
  email: string;
  onEmail(email: string): void;
  onSignIn(): void;
}

/** Asking for a password reset link. The answer never tells whether the account exists. */
export function ForgotPanel({ serverUrl, email, onEmail, onSignIn }: ForgotPanelProps) {
  const t = useTranslate();
  const [sent, setSent] = useState(false);
  const { error, busy, run } = useFormRequest();

  const submit = () =>
    run({ send: () => requestPasswordReset(serverUrl, email), onDone: () => setSent(true), staysOpen: true });

  return (
    <AuthForm kicker={t('auth.recovery')} title={t('auth.resetTitle')} onSubmit={submit}>
      {sent ? (
        <>
          <p className="auth-done" role="status">
            {t('auth.sent', { email: email.trim() })}
          </p>
          <p className="auth-lede">{t('auth.sentLede')}</p>
        </>
      ) : (
        <>
          <p className="auth-lede">{t('auth.resetLede')}</p>
          <EmailField id="reset-email" email={email} onEmail={onEmail} invalid={error?.field === 'email'} />
          <FormError error={error} />
          <button type="submit" className="button primary large block" disabled={busy}>
            {t(busy ? 'auth.sending' : 'auth.sendLink')}
          </button>
        </>
      )}
      <p className="auth-switch">
        <button type="button" className="text-link" onClick={onSignIn}>
          {t('auth.backToSignIn')}
        </button>
      </p>
    </AuthForm>
  );
}

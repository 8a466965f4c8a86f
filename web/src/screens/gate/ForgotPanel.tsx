import { useState } from 'react';
import { requestPasswordReset } from '../../account';
import { useTranslate } from '../../i18n';
import { Field } from './Field';
import { FormError } from './FormError';
import { formError, type FormFailure } from './formError';

interface ForgotPanelProps {
  serverUrl: string;
  email: string;
  onEmail(email: string): void;
  onSignIn(): void;
}

/** Asking for a password reset link. The answer never tells whether the account exists. */
export function ForgotPanel({ serverUrl, email, onEmail, onSignIn }: ForgotPanelProps) {
  const t = useTranslate();
  const [error, setError] = useState<FormFailure | null>(null);
  const [sent, setSent] = useState(false);
  const [busy, setBusy] = useState(false);

  const submit = () => {
    if (busy) return;
    setError(null);
    setBusy(true);
    requestPasswordReset(serverUrl, email).then(
      () => {
        setSent(true);
        setBusy(false);
      },
      (failure: unknown) => {
        setError(formError(failure));
        setBusy(false);
      },
    );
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
      <p className="auth-kicker">{t('auth.recovery')}</p>
      <h1>{t('auth.resetTitle')}</h1>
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
          <Field
            id="reset-email"
            label={t('common.email')}
            type="email"
            value={email}
            onChange={(event) => onEmail(event.target.value)}
            autoComplete="email"
            spellCheck={false}
            invalid={error?.field === 'email'}
          />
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
    </form>
  );
}

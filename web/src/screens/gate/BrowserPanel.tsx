import { useState } from 'react';
import type { AccountUser, Provider } from '../../account';
import { translateRich, useTranslate } from '../../i18n';
import { useDeviceSignIn } from './useDeviceSignIn';

interface BrowserPanelProps {
  serverUrl: string;
  // Null for the plain browser sign-in.
  provider: Provider | null;
  onSignedIn(user: AccountUser): void;
  onSignIn(): void;
}

/** Signing in through the browser: the page is opened there, and the code shown here is
 *  approved there. */
export function BrowserPanel({ serverUrl, provider, onSignedIn, onSignIn }: BrowserPanelProps) {
  const t = useTranslate();
  const [attempt, setAttempt] = useState(0);
  const { handle, error, openAgain } = useDeviceSignIn(serverUrl, provider?.id ?? null, attempt, onSignedIn);

  let body;
  if (error !== '') {
    body = (
      <>
        <p className="form-error" role="alert">
          {error}
        </p>
        <button type="button" className="button primary large block" onClick={() => setAttempt(attempt + 1)}>
          {t('common.tryAgain')}
        </button>
      </>
    );
  } else if (handle) {
    const action = provider ? t('auth.continueWith', { provider: provider.label }) : t('common.signIn');
    body = (
      <>
        <p className="auth-lede">{translateRich('auth.opened', { action: <>{action}</>, approve: <b>{t('auth.approve')}</b> })}</p>
        <div className="device-code" role="group" aria-label={t('auth.code')}>
          {handle.userCode}
        </div>
        <p className="waiting" role="status">
          <span className="spinner" aria-hidden="true" />
          {t('auth.waiting')}
        </p>
        <button type="button" className="button ghost large block" onClick={openAgain}>
          {t('auth.openAgain')}
        </button>
      </>
    );
  } else {
    body = (
      <p className="waiting" role="status">
        <span className="spinner" aria-hidden="true" />
        {t('auth.gettingCode')}
      </p>
    );
  }

  return (
    <div className="auth-form">
      <p className="auth-kicker">{t('auth.withBrowser')}</p>
      <h1>{provider ? provider.label : t('auth.yourBrowser')}</h1>
      {body}
      <p className="auth-switch">
        <button type="button" className="text-link" onClick={onSignIn}>
          {t('auth.useUsername')}
        </button>
      </p>
    </div>
  );
}

import { useCallback, useEffect, useRef, useState } from 'react';
import type { AccountUser, Provider } from '../../account';
import { useTranslate } from '../../i18n';
import { useBackend } from '../../state/useBackend';
import type { SignInGateProps } from '../props';
import { BrowserPanel } from './BrowserPanel';
import { CreatePanel } from './CreatePanel';
import { ForgotPanel } from './ForgotPanel';
import { GateHero } from './GateHero';
import { LanguageCorner } from './LanguageCorner';
import { ProviderBlock } from './ProviderBlock';
import { SignInPanel } from './SignInPanel';
import { useProviders } from './useProviders';

type Panel = 'sign-in' | 'create' | 'forgot' | 'browser';

/** What the window shows while nobody is signed in: four ways in, one at a time, beside the
 *  studio's greeting. The account client keeps the session; the gate only hands on the user. */
export function SignInGate({ settings, notice, onSignedIn }: SignInGateProps) {
  const t = useTranslate();
  const backend = useBackend();
  const serverUrl = settings.serverUrl;
  const { providers, siteUrl, online } = useProviders(serverUrl);
  const [panel, setPanel] = useState<Panel>('sign-in');
  const [email, setEmail] = useState('');
  const [chosen, setChosen] = useState<Provider | null>(null);

  // A sign-in that answers once the gate is gone has nobody left to hand the user to.
  const shown = useRef(false);
  useEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
    };
  }, []);
  const signedIn = useCallback(
    (user: AccountUser) => {
      if (shown.current) onSignedIn(user);
    },
    [onSignedIn],
  );

  const choose = (provider: Provider | null) => {
    setChosen(provider);
    setPanel('browser');
  };
  const toSignIn = () => setPanel('sign-in');
  // Terms and privacy pages; a page that does not open leaves the form as it is.
  const openSitePage = (page: string) => void backend.openUrl(`${siteUrl}/${page}`).catch(() => {});
  // Without an answer from the server only the plain browser sign-in is offered.
  const providerBlock = <ProviderBlock providers={online === false ? [] : providers} onChoose={choose} />;

  let current;
  switch (panel) {
    case 'sign-in':
      current = (
        <SignInPanel
          serverUrl={serverUrl}
          providerBlock={providerBlock}
          onSignedIn={signedIn}
          onForgot={() => setPanel('forgot')}
          onCreate={() => setPanel('create')}
        />
      );
      break;
    case 'create':
      current = (
        <CreatePanel
          serverUrl={serverUrl}
          providerBlock={providerBlock}
          email={email}
          onEmail={setEmail}
          onSitePage={openSitePage}
          onSignedIn={signedIn}
          onSignIn={toSignIn}
        />
      );
      break;
    case 'forgot':
      current = <ForgotPanel serverUrl={serverUrl} email={email} onEmail={setEmail} onSignIn={toSignIn} />;
      break;
    case 'browser':
      current = <BrowserPanel serverUrl={serverUrl} provider={chosen} onSignedIn={signedIn} onSignIn={toSignIn} />;
      break;
  }

  return (
    <div className="gate">
      <GateHero serverUrl={serverUrl} />
      <main className="gate-panel">
        <LanguageCorner />
        {notice !== '' && panel === 'sign-in' && (
          <p className="auth-notice" role="status">
            {notice}
          </p>
        )}
        {current}
        {online === false && (
          <p className="server-line" role="alert">
            <span className="dot off" aria-hidden="true" />
            {t('common.offline')}
          </p>
        )}
      </main>
    </div>
  );
}

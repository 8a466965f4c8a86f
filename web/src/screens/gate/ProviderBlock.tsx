import type { Provider } from '../../account';
import { useTranslate } from '../../i18n';
import { ProviderMark } from './ProviderMark';

interface ProviderBlockProps {
  providers: readonly Provider[];
  // A provider, or null for the plain browser sign-in.
  onChoose(provider: Provider | null): void;
}

/** The ways to sign in through the browser, above the user name form. */
export function ProviderBlock({ providers, onChoose }: ProviderBlockProps) {
  const t = useTranslate();
  return (
    <>
      <div className="social-list">
        {providers.map((provider) => (
          <button key={provider.id} type="button" className="social-button" onClick={() => onChoose(provider)}>
            <ProviderMark id={provider.id} />
            <span>{t('auth.continueWith', { provider: provider.label })}</span>
            {provider.simulated && (
              <span className="test-badge" title={t('auth.testTitle')}>
                {t('auth.test')}
              </span>
            )}
          </button>
        ))}
        <button type="button" className="social-button subtle" onClick={() => onChoose(null)}>
          <ProviderMark id={null} />
          <span>{t('auth.withBrowser')}</span>
        </button>
      </div>
      <p className="auth-divider">
        <span>{t('auth.orUsername')}</span>
      </p>
    </>
  );
}

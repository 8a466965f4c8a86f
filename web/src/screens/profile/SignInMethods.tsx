import type { AccountUser } from '../../account';
import { translate, useTranslate } from '../../i18n';
import { avatarLetter } from '../../records/initial';
import { isKnownProvider, signInMethods } from './profileRecords';

// Brand names stay as they are in every language.
function methodLabel(provider: string): string {
  if (provider === 'google') return 'Google';
  if (provider === 'facebook') return 'Facebook';
  if (provider === 'password') return translate('profile.passwordMethod');
  return provider;
}

interface SignInMethodsProps {
  account: AccountUser;
  onManage(): void;
}

/** The ways the user signs in, and the way to the website where they are changed. */
export function SignInMethods({ account, onManage }: SignInMethodsProps) {
  const t = useTranslate();
  return (
    <section className="panel-block profile-methods" aria-labelledby="profile-methods-title">
      <h2 id="profile-methods-title">{t('profile.methods')}</h2>
      <ul className="methods">
        {signInMethods(account).map(({ provider, email }, i) => {
          const label = methodLabel(provider);
          return (
            <li key={i} className="method">
              <span className={isKnownProvider(provider) ? `method-icon ${provider}` : 'method-icon'} aria-hidden="true">
                {avatarLetter(label)}
              </span>
              <span className="method-label">{label}</span>
              {email !== '' && <span className="method-email">{email}</span>}
            </li>
          );
        })}
      </ul>
      <button type="button" className="button ghost small" onClick={onManage}>
        {t('profile.manage')}
      </button>
    </section>
  );
}

import type { AccountUser } from '../../account';
import { localeDate, useTranslate } from '../../i18n';
import { shownDate } from './profileRecords';

/** The account's e-mail with its state, user name and the day it was made. */
export function AccountFacts({ account }: { account: AccountUser }) {
  const t = useTranslate();
  const joined = shownDate(account.createdAt);
  return (
    <section className="panel-block profile-account" aria-labelledby="profile-account-title">
      <h2 id="profile-account-title">{t('profile.account')}</h2>
      <dl className="facts">
        <div className="fact">
          <dt>{t('common.email')}</dt>
          <dd>
            {account.email === '' ? (
              t('profile.noEmail')
            ) : (
              <>
                {account.email}{' '}
                {account.emailVerified ? (
                  <span className="pill ok">{t('profile.verified')}</span>
                ) : (
                  <span className="pill warn">{t('profile.notVerified')}</span>
                )}
              </>
            )}
          </dd>
        </div>
        <div className="fact">
          <dt>{t('common.username')}</dt>
          <dd>{account.username}</dd>
        </div>
        {joined && (
          <div className="fact">
            <dt>{t('profile.joined')}</dt>
            <dd>{localeDate(joined, { day: 'numeric', month: 'short', year: 'numeric' })}</dd>
          </div>
        )}
      </dl>
    </section>
  );
}

import { useTranslate } from '../../i18n';

/** The way to the studio website's page of PC games. */
export function MoreGames({ onWebsiteGames }: { onWebsiteGames(): void }) {
  const t = useTranslate();
  return (
    <section className="panel-block profile-more" aria-labelledby="profile-more-title">
      <h2 id="profile-more-title">{t('profile.more')}</h2>
      <p>{t('profile.moreText')}</p>
      <button type="button" className="button primary small" onClick={onWebsiteGames}>
        {t('profile.openPcGames')}
      </button>
    </section>
  );
}

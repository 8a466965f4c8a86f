import { BrandMark, CoverArt, festiveSeason, WinterHills } from '../../art';
import { useTranslate } from '../../i18n';
import { heroCovers } from './heroCovers';

/** The picture beside the sign-in panel: covers and the studio's greeting. All of it is
 *  decoration; the panel says what matters. */
export function GateHero({ serverUrl }: { serverUrl: string }) {
  const t = useTranslate();
  return (
    <div className="gate-hero" aria-hidden="true">
      <div className="gate-glow" />
      <WinterHills />
      <div className="gate-art">
        {heroCovers.map((game) => (
          <CoverArt key={game.id} game={game} serverUrl={serverUrl} />
        ))}
      </div>
      <div className="gate-copy">
        <BrandMark className="gate-logo" width={64} height={64} />
        <p className="gate-kicker">{t(festiveSeason ? 'auth.kickerXmas' : 'auth.kicker')}</p>
        <h2>{t('auth.heroTitle')}</h2>
        <p>{t('auth.heroText')}</p>
      </div>
    </div>
  );
}

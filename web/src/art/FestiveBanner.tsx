import { translateRich, useTranslate } from '../i18n';
import { greetingKey } from './countdown';
import { festiveSeason } from './season';
import { readCountdown, useSecondClock } from './useCountdown';

/** The store's season banner: a greeting and the countdown to Christmas or the New Year. */
export function FestiveBanner() {
  if (!festiveSeason) return null;
  return <Banner />;
}

function Banner() {
  const t = useTranslate();
  const now = useSecondClock();
  const countdown = readCountdown(now, t);
  return (
    <section className="xmas-banner" aria-label={t('fest.greetings')}>
      <div className="xb-copy">
        <h2 className="xb-title">{translateRich('fest.title', { from: <span>{t('fest.from')}</span> })}</h2>
        <p className="xb-lede">{t('fest.lede')}</p>
      </div>
      {countdown ? (
        <div className="xb-count" role="timer" aria-live="off" aria-label={countdown.label}>
          <div className="xb-baubles">
            {countdown.cells.map((cell, i) => (
              <div className="xb-bauble" key={i}>
                <b>{cell.value}</b>
                <span>{cell.unit}</span>
              </div>
            ))}
          </div>
          <p className="xb-note">{countdown.label}</p>
        </div>
      ) : (
        <p className="xb-greeting">{t(greetingKey(now))}</p>
      )}
    </section>
  );
}

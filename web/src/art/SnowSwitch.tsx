import { useTranslate } from '../i18n';
import { reducedMotion } from './reducedMotion';
import { festiveSeason } from './season';
import { useSnowPreference } from './useSnowPreference';

/** The rail's snow button; absent out of season and when the system asks for less motion. */
export function SnowSwitch() {
  const t = useTranslate();
  const { snow, setSnowPreference } = useSnowPreference();
  if (!festiveSeason || reducedMotion) return null;
  return (
    <button
      type="button"
      className="snow-toggle"
      aria-pressed={snow}
      title={t(snow ? 'fest.snowOff' : 'fest.snowOn')}
      onClick={() => setSnowPreference(!snow)}
    >
      <SnowflakeIcon />
      <span>{t(snow ? 'fest.snowIsOn' : 'fest.snowIsOff')}</span>
    </button>
  );
}

function SnowflakeIcon() {
  return (
    <svg viewBox="0 0 24 24" width="18" height="18" aria-hidden="true">
      <g fill="none" stroke="currentColor" strokeWidth="1.8" strokeLinecap="round">
        <path d="M12 2v20M3.3 7l17.4 10M3.3 17l17.4-10" />
        <path d="M9.5 3.8 12 6l2.5-2.2M9.5 20.2 12 18l2.5 2.2" />
        <path d="m4.2 10.5 3 .9-.7 3.1M19.8 13.5l-3-.9.7-3.1" />
        <path d="m4.2 13.5 3-.9-.7-3.1M19.8 10.5l-3 .9.7 3.1" />
      </g>
    </svg>
  );
}

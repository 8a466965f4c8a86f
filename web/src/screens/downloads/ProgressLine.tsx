import { localeNumber, useLanguage } from '../../i18n';
import { bytesOf, progressPercent } from '../../records/format';
import { phaseText } from '../../records/statusText';
import type { ProgressEntry } from '../../records/types';

/** How far a held download got, and why it is held: paused, or the reason it stopped. */
export function ProgressLine({ progress }: { progress: ProgressEntry }) {
  // Its texts follow the display language.
  useLanguage();
  const percent = progressPercent(progress);
  const bytes = bytesOf(progress);
  const why = phaseText(progress);
  return (
    <div className="progress-line">
      <div className={`bar ${progress.phase}`} aria-hidden="true">
        <span style={{ width: `${percent}%` }} />
      </div>
      {/* A failure's message may span lines. */}
      <p style={{ whiteSpace: 'pre-line' }}>
        {`${localeNumber(percent)}%, ${bytes}`}
        {why !== '' && `. ${why}`}
      </p>
    </div>
  );
}

import { useTranslate } from '../../i18n';
import { bytesOf, progressPercent } from '../../records/format';
import { phaseText } from '../../records/statusText';
import type { ProgressEntry } from '../../records/types';

/** A game page's bar for the sync of that game, and a line saying how far it is. */
export function PlayProgress({ entry }: { entry: ProgressEntry }) {
  const t = useTranslate();
  const phase = phaseText(entry);
  let line = bytesOf(entry);
  if (entry.phase === 'queued') line = t('lib.queuedLine');
  else if (phase !== '') line += `, ${phase}`;
  return (
    <div className={`play-progress ${entry.phase}`}>
      <div className="bar" aria-hidden="true">
        <span style={{ width: `${progressPercent(entry)}%` }} />
      </div>
      <p>{line}</p>
    </div>
  );
}

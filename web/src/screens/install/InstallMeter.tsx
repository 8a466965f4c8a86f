import type { ReactNode } from 'react';
import { useTranslate } from '../../i18n';
import { bytesOf, formatSpeed, formatTimeLeft, progressPercent } from '../../records/format';
import type { ProgressEntry } from '../../records/types';
import { SegmentBar } from '../progress/SegmentBar';
import { fillFraction, type ShownPhase } from './installView';
import { Sparkline } from './Sparkline';

const NONE = '–';

interface InstallMeterProps {
  phase: ShownPhase;
  progress: ProgressEntry | undefined;
  speedHistory: readonly number[];
}

/** The big percentage, the bar and the four figures of the install overlay. */
export function InstallMeter({ phase, progress, speedHistory }: InstallMeterProps) {
  const t = useTranslate();
  const done = phase === 'done';
  const downloading = phase === 'downloading';
  const percent = done ? 100 : progress ? progressPercent(progress) : 0;

  let downloaded = t('inst.calculating');
  if (progress && progress.totalBytes > 0) {
    downloaded = bytesOf(progress);
  } else if (done) {
    downloaded = t('inst.complete');
  }
  const speed = downloading && progress && progress.speedBps > 0 ? formatSpeed(progress.speedBps) : NONE;
  let timeLeft = NONE;
  if (downloading && progress) timeLeft = formatTimeLeft(progress) || t('inst.estimating');
  else if (done) timeLeft = t('inst.done');

  const figures: [string, ReactNode][] = [
    [t('common.downloaded'), downloaded],
    [t('inst.speed'), speed],
    [t('inst.timeLeft'), timeLeft],
    [t('inst.network'), <Sparkline values={downloading ? speedHistory : []} />],
  ];
  return (
    <div className="install-meter">
      <div className="install-pct" aria-live="polite">
        {percent}
        <span>%</span>
      </div>
      <SegmentBar value={fillFraction(phase, progress)} className={`install-bar ${phase}`} />
      <dl className="install-stats">
        {figures.map(([label, value], i) => (
          <div key={i}>
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
    </div>
  );
}

import type { CSSProperties } from 'react';
import { localeNumber, useTranslate } from '../../i18n';
import { bytesOf, formatBytes, formatSpeed, formatTimeLeft, progressPercent } from '../../records/format';
import { heroBackground } from '../../records/heroBackground';
import { phaseText } from '../../records/statusText';
import type { Actions, Game, Library, ProgressEntry } from '../../records/types';
import { FactRows } from '../game/FactRows';
import { SegmentBar } from '../progress/SegmentBar';
import { downloadLine } from './downloadLine';
import { SpeedGraph } from './SpeedGraph';

interface CurrentDownloadProps {
  game: Game;
  progress: ProgressEntry;
  library: Library;
  actions: Actions;
}

/** The running sync: what it does, how far it is, and its speed over the last minute. */
export function CurrentDownload({ game, progress, library, actions }: CurrentDownloadProps) {
  const t = useTranslate();
  const downloading = progress.phase === 'downloading';
  // Once files are being put in place the sync runs to its end.
  const installing = progress.phase === 'installing';
  const percent = progressPercent(progress);
  const timeLeft = downloading ? formatTimeLeft(progress) : '';
  const bytes = bytesOf(progress);
  const peak = Math.max(0, ...library.speedHistory);
  const figures = [
    { label: t('dl.current'), value: formatSpeed(progress.speedBps) },
    { label: t('dl.peak'), value: formatSpeed(peak) },
    { label: t('common.downloaded'), value: formatBytes(progress.doneBytes) },
  ];
  return (
    <section className="current-download" style={{ '--accent': game.accent } as CSSProperties}>
      <div className="current-art" style={{ background: heroBackground(game, library.serverUrl) }} aria-hidden="true" />
      <div className="current-main">
        <p className="kicker">{downloading ? t('dl.downloading') : phaseText(progress)}</p>
        <h1 className="current-title">
          <button type="button" onClick={() => actions.open(game.id)}>
            {game.title}
          </button>
        </h1>
        <p className="current-line">{downloadLine(game, library)}</p>
        <div className="current-meter">
          <span className="current-percent">
            {localeNumber(percent)}
            <small>%</small>
          </span>
          <SegmentBar value={progress.totalBytes > 0 ? progress.doneBytes / progress.totalBytes : 0} />
        </div>
        <p className="current-bytes">{timeLeft === '' ? bytes : `${bytes}, ${timeLeft}`}</p>
        <div className="actions">
          <button type="button" className="button primary" disabled={installing} onClick={() => actions.pause(game.id)}>
            {t('common.pause')}
          </button>
          <button type="button" className="button ghost" disabled={installing} onClick={() => actions.cancel(game.id)}>
            {t('common.cancel')}
          </button>
        </div>
      </div>
      <div className="current-graph">
        <SpeedGraph samples={library.speedHistory} />
        <FactRows className="speed-figures" facts={figures} />
      </div>
    </section>
  );
}

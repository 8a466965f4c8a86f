import type { CSSProperties } from 'react';
import { CoverArt } from '../../art';
import { localeNumber, useTranslate } from '../../i18n';
import { findGame } from '../../records/findGame';
import { formatSpeed, progressPercent } from '../../records/format';
import { isActivePhase } from '../../records/gameState';
import { queuedInOrder } from '../../records/queueOrder';
import { Icon } from '../Icon';
import type { DownloadDockProps } from '../props';

/** The queue at a glance in the window's corner: the running download, else a held one,
 *  else the game that starts next; it opens the downloads page. */
export function DownloadDock({ library, onDownloads, onPause, onResume }: DownloadDockProps) {
  const t = useTranslate();
  const entries = [...library.progress.values()];
  const active = entries.find(isActivePhase);
  const held = entries.find((entry) => entry.phase === 'paused' || entry.phase === 'error');
  const queued = queuedInOrder(library.progress);
  const shown = active ?? held ?? queued[0];
  const game = shown && findGame(library, shown.gameId);
  if (!shown || !game) return null;

  let title: string;
  if (active) title = t('status.downloading', { title: game.title });
  else if (held) title = t(held.phase === 'paused' ? 'status.paused' : 'status.stopped', { title: game.title });
  else title = t('status.queued', { count: queued.length });

  const percent = progressPercent(shown);
  const line = [`${localeNumber(percent)}%`];
  if (active && active.speedBps > 0) line.push(formatSpeed(active.speedBps));
  if ((active || held) && queued.length > 0) line.push(t('status.moreQueued', { count: queued.length }));

  return (
    <div className={`dock ${shown.phase}`} style={{ '--accent': game.accent } as CSSProperties}>
      <button type="button" className="dock-main" title={t('status.manage')} onClick={onDownloads}>
        <span className="dock-cover" aria-hidden="true">
          <CoverArt game={game} serverUrl={library.serverUrl} />
        </span>
        <span className="dock-text">
          <strong className="dock-title">{title}</strong>{' '}
          <span className="dock-line">{line.join(' · ')}</span>
        </span>
      </button>
      {active && active.phase !== 'installing' && (
        <button
          type="button"
          className="dock-pause"
          aria-label={t('common.pause')}
          title={t('common.pause')}
          onClick={() => onPause(active.gameId)}
        >
          <Icon name="pause" />
        </button>
      )}
      {!active && held && (
        <button type="button" className="button ghost small" onClick={() => onResume(held.gameId)}>
          {t(held.phase === 'paused' ? 'common.resume' : 'common.tryAgain')}
        </button>
      )}
      <span className="dock-bar" aria-hidden="true">
        <span style={{ width: `${percent}%` }} />
      </span>
    </div>
  );
}

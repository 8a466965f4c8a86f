import { useId, useLayoutEffect, useRef, type CSSProperties, type MouseEvent } from 'react';
import { CoverArt } from '../../art';
import { useTranslate } from '../../i18n';
import { formatBytes, progressPercent } from '../../records/format';
import { isActivePhase } from '../../records/gameState';
import { useLatest } from '../../state/useLatest';
import type { CancelDialogProps } from '../props';
import { SegmentBar } from '../progress/SegmentBar';

/** The modal question before a download is cancelled. Escape and a press beside the card
 *  keep the download; so does a close the browser makes on its own. */
export function CancelDialog({ game, progress, installedVersion, serverUrl, onKeep, onPause, onConfirm }: CancelDialogProps) {
  const t = useTranslate();
  const titleId = useId();
  const textId = useId();
  const dialog = useRef<HTMLDialogElement>(null);
  const keep = useRef<HTMLButtonElement>(null);
  const latestKeep = useLatest(onKeep);

  useLayoutEffect(() => {
    const element = dialog.current;
    if (!element) return;
    const onCancel = (event: Event) => {
      event.preventDefault();
      latestKeep.current();
    };
    // A browser may close a modal dialog on a repeated Escape whatever the page does. A close
    // event that finds the dialog open again is left over from an earlier closing.
    const onClose = () => {
      if (!element.open) latestKeep.current();
    };
    element.addEventListener('cancel', onCancel);
    element.addEventListener('close', onClose);
    if (!element.open) element.showModal();
    keep.current?.focus();
    return () => {
      element.removeEventListener('cancel', onCancel);
      element.removeEventListener('close', onClose);
      element.close();
    };
  }, [latestKeep]);

  // The card fills the dialog, so a press on the dialog itself outside its box is on the backdrop.
  const onMouseDown = (event: MouseEvent<HTMLDialogElement>) => {
    const element = event.currentTarget;
    if (event.target !== element) return;
    const box = element.getBoundingClientRect();
    const { clientX: x, clientY: y } = event;
    if (x < box.left || x > box.right || y < box.top || y > box.bottom) onKeep();
  };

  let text = t('cancel.none');
  if (installedVersion !== undefined) text = t('cancel.installed', { version: installedVersion });
  else if (progress.doneBytes > 0) text = t('cancel.lose', { size: formatBytes(progress.doneBytes) });

  return (
    <dialog
      ref={dialog}
      className="cancel-dialog"
      aria-labelledby={titleId}
      aria-describedby={textId}
      style={{ '--accent': game.accent } as CSSProperties}
      onMouseDown={onMouseDown}
    >
      <div className="cancel-card">
        <div className="cancel-head">
          <CoverArt game={game} serverUrl={serverUrl} />
          <div>
            <h2 id={titleId}>{t('cancel.title', { title: game.title })}</h2>
            <p id={textId}>{text}</p>
          </div>
        </div>
        {progress.totalBytes > 0 && (
          <div className="cancel-progress">
            <SegmentBar value={progress.doneBytes / progress.totalBytes} />
            <span className="cancel-pct">{progressPercent(progress)}%</span>
          </div>
        )}
        <div className="cancel-actions">
          <button type="button" className="button danger" onClick={onConfirm}>
            {t('lib.cancelDownload')}
          </button>
          {isActivePhase(progress) && (
            <button type="button" className="button ghost" onClick={onPause}>
              {t('cancel.pause')}
            </button>
          )}
          <button ref={keep} type="button" className="button primary" onClick={onKeep}>
            {t('cancel.keep')}
          </button>
        </div>
      </div>
    </dialog>
  );
}

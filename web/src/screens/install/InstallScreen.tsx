import { useEffect, useId, useRef, type CSSProperties } from 'react';
import { CoverArt } from '../../art';
import { useTranslate } from '../../i18n';
import { heroBackground } from '../../records/heroBackground';
import { useLatest } from '../../state/useLatest';
import { Icon } from '../Icon';
import type { InstallScreenProps } from '../props';
import { SceneBackdrop } from '../scene/SceneBackdrop';
import { currentStage, kindTexts, shortFile, shownPhase } from './installView';
import { InstallButtons } from './InstallButtons';
import { InstallMeter } from './InstallMeter';
import { StageRow } from './StageRow';

/** The overlay that follows one install, update or repair from the queue to "Play now". */
export function InstallScreen(props: InstallScreenProps) {
  const { game, focus, progress, doneMessage, serverUrl, speedHistory } = props;
  const t = useTranslate();
  const headingId = useId();
  const done = doneMessage !== undefined;
  const phase = shownPhase(progress, done);
  const texts = kindTexts[focus.kind];
  const title = game.title;
  const working = t(texts.working, { title });

  let heading = working;
  let detail: string;
  switch (phase) {
    case 'done':
      heading = t('inst.ready', { title });
      detail = doneMessage || t(texts.done);
      break;
    case 'preparing':
      detail = t((progress?.totalBytes ?? 0) > 0 ? 'phase.checkingFiles' : 'phase.fileList');
      break;
    case 'downloading': {
      const file = shortFile(progress?.file ?? '');
      detail = file === '' ? t('inst.downloadingFiles') : t('inst.downloadingFile', { file });
      break;
    }
    case 'installing':
      detail = t('phase.placing');
      break;
    case 'paused':
      heading = t('inst.pausedTitle', { title });
      detail = t('inst.pausedDetail');
      break;
    case 'error':
      heading = t(texts.stopped);
      detail = progress?.message || t('phase.stopped');
      break;
    default:
      detail = t('inst.waiting');
  }

  let kicker = t('inst.kickerNew', { version: game.latestVersion });
  if (focus.kind === 'repair') kicker = t('inst.kickerRepair', { version: game.latestVersion });
  else if (focus.kind === 'update' && focus.fromVersion !== undefined) {
    kicker = t('inst.kickerUpdate', { from: focus.fromVersion, to: game.latestVersion });
  }

  const onHide = useLatest(props.onHide);
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const overlay = root.current;
    // The overlay takes the focus while it is shown and gives it back to where it came from.
    const before = document.activeElement;
    // An open dialog keeps the focus it holds.
    if (!document.querySelector('dialog[open]')) overlay?.focus();
    const onKey = (event: KeyboardEvent) => {
      // An open dialog (the cancel dialog) answers the keys itself.
      if (!overlay || document.querySelector('dialog[open]')) return;
      if (event.key === 'Escape') {
        event.preventDefault();
        onHide.current();
      } else if (event.key === 'Tab') {
        keepTabInside(overlay, event);
      }
    };
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('keydown', onKey);
      const active = document.activeElement;
      const focusWasInside = active === null || active === document.body || overlay?.contains(active);
      if (focusWasInside && before instanceof HTMLElement && before.isConnected) before.focus();
    };
  }, [onHide]);

  return (
    <div
      ref={root}
      className={`install-screen phase-${phase}`}
      role="dialog"
      aria-modal="true"
      aria-labelledby={headingId}
      tabIndex={-1}
      style={{ '--accent': game.accent } as CSSProperties}
    >
      <SceneBackdrop art={heroBackground(game, serverUrl)} />
      <button
        type="button"
        className="install-hide"
        title={t('inst.hideTitle')}
        aria-label={t(done ? 'common.close' : 'inst.background')}
        onClick={props.onHide}
      >
        <Icon name="chevronDown" />
      </button>
      <div className="install-panel">
        <div className="install-head">
          <CoverArt game={game} serverUrl={serverUrl} />
          <div className="install-titles">
            <p className="install-kicker">{kicker}</p>
            {/* Keyed by their text, so that a new text comes in with its animation. */}
            <h2 key={heading} id={headingId} className="install-title">
              {heading}
            </h2>
            <p key={detail} className="install-detail">
              {detail}
            </p>
          </div>
        </div>
        <StageRow current={currentStage(phase, progress)} done={done} />
        <InstallMeter phase={phase} progress={progress} speedHistory={speedHistory} />
        <div className="install-actions">
          <InstallButtons phase={phase} {...props} />
        </div>
      </div>
    </div>
  );
}

// Tab and Shift+Tab go round the overlay's controls rather than to the page hidden behind it.
function keepTabInside(overlay: HTMLElement, event: KeyboardEvent) {
  const controls = [...overlay.querySelectorAll<HTMLElement>('button:not(:disabled), a[href]')];
  const first = controls[0];
  const last = controls.at(-1);
  if (!first || !last) return;
  const active = document.activeElement;
  const inside = active !== overlay && overlay.contains(active);
  if (event.shiftKey && (!inside || active === first)) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && (!inside || active === last)) {
    event.preventDefault();
    first.focus();
  }
}

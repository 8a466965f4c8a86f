import type { CSSProperties } from 'react';
import { BrandMark, festiveSeason, SnowCanvas } from '../../art';
import { useTranslate } from '../../i18n';
import { useBackend } from '../../state/useBackend';
import { dragRegion } from '../dragRegion';
import { Icon } from '../Icon';
import { SegmentBar } from '../progress/SegmentBar';
import type { SplashScreenProps } from '../props';
import { SceneBackdrop } from '../scene/SceneBackdrop';
import { useSplashProgress } from './useSplashProgress';

const productWord = 'Quillmarsh';
// The word's light half: the letters before the split.
const thinLetters = 5;
// Above this the bar counts as full, so the ready text can show before the splash leaves.
const completeAbove = 0.97;

/** The start-up cover: the brand, the running step and a bar that fills as the steps finish;
 *  it then fades away and calls `onDone`. The window can be dragged by it and closed from it. */
export function SplashScreen({ steps, readyText, onDone }: SplashScreenProps) {
  const t = useTranslate();
  const backend = useBackend();
  const { shown, leaving } = useSplashProgress(steps, onDone);
  const current = steps.find((step) => !step.done);
  const complete = current === undefined && shown > completeAbove;
  const text = leaving || complete ? readyText : ((current ?? steps.at(-1))?.label ?? '');

  let className = 'splash';
  if (leaving) className += ' leaving';
  if (complete) className += ' complete';
  return (
    <div className={className} role="status" aria-live="polite" {...dragRegion}>
      <SceneBackdrop />
      <SnowCanvas />
      <button type="button" className="splash-close" aria-label={t('common.close')} onClick={() => backend.close()}>
        <Icon name="close" />
      </button>
      <div className="splash-center" {...dragRegion}>
        <div className="splash-emblem" aria-hidden="true">
          <span className="emblem-halo" />
          <span className="emblem-ring" />
          <span className="emblem-ticks" />
          <span className="emblem-plate">
            <BrandMark className="splash-logo" width={92} height={92} />
            <span className="emblem-shine" />
          </span>
        </div>
        <h1 className="splash-word" aria-label={productWord}>
          {[...productWord.toUpperCase()].map((letter, i) => (
            <span
              key={i}
              className={i < thinLetters ? 'thin' : undefined}
              style={{ '--i': i } as CSSProperties}
              aria-hidden="true"
            >
              {letter}
            </span>
          ))}
        </h1>
        <p className="splash-sub">
          <i />
          {t(festiveSeason ? 'splash.xmas' : 'splash.subtitle')}
          <i />
        </p>
      </div>
      <div className="splash-progress">
        <div className="splash-status">
          {/* A new line for each text, so that it slides in. */}
          <span className="splash-step" key={text}>
            {complete ? <CheckMark /> : <span className="splash-spinner" aria-hidden="true" />}
            {text}
          </span>
          <span className="splash-pct">{Math.round(shown * 100)}%</span>
        </div>
        <SegmentBar value={shown} />
      </div>
    </div>
  );
}

function CheckMark() {
  return (
    <span className="splash-check" aria-hidden="true">
      <Icon name="check" />
    </span>
  );
}

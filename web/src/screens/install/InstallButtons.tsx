import { useTranslate } from '../../i18n';
import { Icon } from '../Icon';
import type { InstallScreenProps } from '../props';
import type { ShownPhase } from './installView';

type InstallButtonsProps = Pick<InstallScreenProps, 'onHide' | 'onPause' | 'onResume' | 'onCancel' | 'onPlay'> & {
  phase: ShownPhase;
};

/** What the user can do at each point: play once ready, resume or retry a held sync, else
 *  pause (while a download can be paused) and cancel (until the files are being placed). */
export function InstallButtons({ phase, onHide, onPause, onResume, onCancel, onPlay }: InstallButtonsProps) {
  const t = useTranslate();
  if (phase === 'done') {
    return (
      <>
        <button type="button" className="button play large" onClick={onPlay}>
          <Icon name="play" />
          {t('inst.playNow')}
        </button>
        <button type="button" className="button ghost" onClick={onHide}>
          {t('inst.back')}
        </button>
      </>
    );
  }
  const cancel = (
    <button type="button" className="button ghost" disabled={phase === 'installing'} onClick={onCancel}>
      {t('common.cancel')}
    </button>
  );
  if (phase === 'paused' || phase === 'error') {
    return (
      <>
        <button type="button" className="button primary large" onClick={onResume}>
          {t(phase === 'paused' ? 'common.resume' : 'common.tryAgain')}
        </button>
        {cancel}
      </>
    );
  }
  return (
    <>
      {phase !== 'queued' && phase !== 'installing' && (
        <button type="button" className="button ghost" onClick={onPause}>
          {t('common.pause')}
        </button>
      )}
      {cancel}
    </>
  );
}

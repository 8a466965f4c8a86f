import { useTranslate } from '../../i18n';
import type { LauncherUpdateState } from '../../state/useLauncherUpdater';
import { Icon } from '../Icon';

interface LauncherUpdateProps {
  state: LauncherUpdateState;
  onUpdate: (() => void) | undefined;
}

/** The title bar's word on the launcher's own update: a button once a version is on offer
 *  (or its install failed), a progress line while it downloads and installs. */
export function LauncherUpdate({ state, onUpdate }: LauncherUpdateProps) {
  const t = useTranslate();
  const { phase, version } = state;
  if (phase === 'downloading' || phase === 'installing') {
    const installing = phase === 'installing';
    return (
      <span className="title-update busy" role="status">
        {installing ? t('title.installing') : t('title.updating', { percent: state.percent })}
        <span className="title-update-bar" style={{ width: installing ? '100%' : `${state.percent}%` }} />
      </span>
    );
  }
  if (version === '' || (phase !== 'available' && phase !== 'error')) return null;
  const failed = phase === 'error';
  return (
    <button
      type="button"
      className={failed ? 'title-update failed' : 'title-update'}
      title={failed ? t('title.lastFailed', { error: state.error }) : t('title.installLauncher', { version })}
      onClick={() => onUpdate?.()}
    >
      <Icon name={failed ? 'retry' : 'arrowDown'} />
      {t(failed ? 'title.retryUpdate' : 'title.updateReady')}{' '}
      <span className="title-update-version">{version}</span>
    </button>
  );
}

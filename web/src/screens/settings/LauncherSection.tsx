import { Fragment } from 'react';
import { useTranslate } from '../../i18n';
import type { LauncherUpdateState } from '../../state/useLauncherUpdater';

interface LauncherSectionProps {
  state: LauncherUpdateState;
  onCheck(): void;
  onUpdate(): void;
}

/** The launcher's own version, where its update stands, and the one button that moves it on. */
export function LauncherSection({ state, onCheck, onUpdate }: LauncherSectionProps) {
  const t = useTranslate();
  const { phase, current } = state;
  const version = state.version ?? '';
  const error = state.error ?? '';
  const percent = state.percent ?? 0;
  const hints = {
    idle: () => t('settings.idle'),
    checking: () => t('settings.checking'),
    current: () => t('settings.current'),
    available: () => t('settings.available', { version }),
    downloading: () => t('settings.downloading', { version, percent }),
    installing: () => t('settings.installing'),
    error: () => t('settings.failed', { error }),
  };
  const offered = phase === 'available' || phase === 'error';
  const notes = offered && state.notes ? state.notes.split(/\r?\n/) : [];
  const busy = phase === 'checking' || phase === 'downloading' || phase === 'installing';
  return (
    <section className="panel-block settings-launcher" aria-labelledby="settings-launcher-title">
      <h2 id="settings-launcher-title">
        {t('settings.launcher')}
        {current !== '' && (
          <>
            {' '}
            <small>{t('settings.launcherVersion', { version: current })}</small>
          </>
        )}
      </h2>
      <p className="hint" role="status">
        {hints[phase]()}
      </p>
      {notes.length > 0 && (
        <p className="release-notes">
          {notes.map((line, i) => (
            <Fragment key={i}>
              {i > 0 && <br />}
              {line}
            </Fragment>
          ))}
        </p>
      )}
      {offered && version !== '' ? (
        <button type="button" className="button primary" onClick={onUpdate}>
          {t('settings.updateRestart', { version })}
        </button>
      ) : (
        <button type="button" className="button ghost" disabled={busy} onClick={onCheck}>
          {t('settings.check')}
        </button>
      )}
    </section>
  );
}

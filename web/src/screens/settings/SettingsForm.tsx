import { useRef, useState, type FormEvent } from 'react';
import { errorText } from '../../records/errorText';
import { useTranslate } from '../../i18n';
import type { Settings } from '../../records/types';
import { useBackend } from '../../state/useBackend';
import { InstallFolder } from './InstallFolder';

interface SettingsFormProps {
  settings: Settings;
  online: boolean;
  onSaved(settings: Settings): void;
}

/** The install folder and automatic updates, edited in a working copy taken once and saved
 *  as a whole. */
export function SettingsForm({ settings, online, onSaved }: SettingsFormProps) {
  const t = useTranslate();
  const backend = useBackend();
  const [working, setWorking] = useState(settings);
  const [error, setError] = useState('');
  const [saved, setSaved] = useState(false);
  // Counts edits, so that a save's answer does not undo an edit made while it was on its way.
  const edits = useRef(0);

  const dirty = working.installDir !== settings.installDir || working.autoUpdate !== settings.autoUpdate;

  const edit = (change: Partial<Settings>) => {
    edits.current += 1;
    setWorking((prev) => ({ ...prev, ...change }));
    setSaved(false);
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    setError('');
    const sent = edits.current;
    backend.saveSettings(working).then(
      (answer) => {
        // The root adopts what was saved even when the page has been left meanwhile.
        onSaved(answer);
        if (edits.current !== sent) return;
        setWorking(answer);
        setSaved(true);
      },
      (failure: unknown) => setError(errorText(failure)),
    );
  };

  return (
    <form className="panel-block settings-form" onSubmit={submit}>
      {!online && <p className="offline-line">{t('common.offline')}</p>}
      <InstallFolder value={working.installDir} onChange={(installDir) => edit({ installDir })} />
      <label className="check" htmlFor="auto-update">
        <input
          id="auto-update"
          type="checkbox"
          checked={working.autoUpdate}
          onChange={(event) => edit({ autoUpdate: event.target.checked })}
        />
        {t('settings.autoUpdate')}
      </label>
      <p className="hint">{t('settings.autoUpdateHint')}</p>
      {error !== '' && (
        <p className="form-error" role="alert">
          {error}
        </p>
      )}
      <div className="form-actions">
        <button type="submit" className="button primary" disabled={!dirty}>
          {t('settings.save')}
        </button>
        {saved && !dirty && (
          <span className="saved-note" role="status">
            {t('settings.saved')}
          </span>
        )}
      </div>
    </form>
  );
}

import { useTranslate } from '../../i18n';
import { useBackend } from '../../state/useBackend';

interface InstallFolderProps {
  value: string;
  onChange(installDir: string): void;
}

/** The install folder: typed, or chosen in the shell's folder picker. */
export function InstallFolder({ value, onChange }: InstallFolderProps) {
  const t = useTranslate();
  const backend = useBackend();
  const pick = () => {
    backend.pickFolder().then(
      (chosen) => {
        // An empty answer is a cancel, like none.
        if (chosen) onChange(chosen);
      },
      // The picker reports nothing here: a picker that cannot open leaves the folder as it is.
      () => {},
    );
  };
  return (
    <>
      <label htmlFor="folder">{t('settings.installFolder')}</label>
      <p className="hint" id="folder-hint">
        {t('settings.installFolderHint')}
      </p>
      <div className="folder-row">
        <input
          id="folder"
          type="text"
          spellCheck={false}
          aria-describedby="folder-hint"
          value={value}
          onChange={(event) => onChange(event.target.value)}
        />
        <button type="button" className="button ghost" onClick={pick}>
          {t('settings.chooseFolder')}
        </button>
      </div>
    </>
  );
}

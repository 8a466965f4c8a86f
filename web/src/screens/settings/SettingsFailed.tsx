import { useTranslate } from '../../i18n';
import type { SettingsFailedProps } from '../props';

/** What the window shows when the settings could not be read: the reason and a way to ask
 *  again, below a title bar that still moves and closes the window. */
export function SettingsFailed({ error, onRetry }: SettingsFailedProps) {
  const t = useTranslate();
  return (
    <section className="page settings-failed" role="alert">
      <p>{error}</p>
      <button type="button" className="button primary" onClick={onRetry}>
        {t('common.tryAgain')}
      </button>
    </section>
  );
}

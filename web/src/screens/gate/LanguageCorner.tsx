import { LanguagePicker, useTranslate } from '../../i18n';
import { GlobeMark } from './GlobeMark';

/** The language choice, at hand before anyone signs in. */
export function LanguageCorner() {
  const t = useTranslate();
  return (
    <div className="language-corner">
      <GlobeMark className="language-globe" />
      <label htmlFor="gate-language" className="visually-hidden">
        {t('settings.language')}
      </label>
      <LanguagePicker id="gate-language" className="language-select compact" />
    </div>
  );
}

import { LanguagePicker, useTranslate } from '../../i18n';

/** The interface language, chosen apart from the settings form: it applies and is kept at once. */
export function LanguageSection() {
  const t = useTranslate();
  return (
    <section className="panel-block settings-language">
      <label htmlFor="language">{t('settings.language')}</label>
      <p className="hint">
        {t('settings.languageHint')}
      </p>
      <LanguagePicker id="language" className="language-select" />
    </section>
  );
}

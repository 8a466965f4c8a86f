import { useState } from 'react';
import { languageName, languages } from './languages';
import { languagePreference, setLanguage, useTranslate } from './instance';
import { systemLanguage } from './systemLanguage';

const optionLabel = (nativeName: string, englishName: string) =>
  nativeName === englishName ? nativeName : `${nativeName} · ${englishName}`;

/** The select box of interface languages; a choice is applied and stored at once. */
export function LanguagePicker({ id, className }: { id: string; className?: string }) {
  const t = useTranslate();
  const [value, setValue] = useState<string>(languagePreference);
  return (
    <select
      id={id}
      className={className}
      value={value}
      onChange={(event) => {
        setValue(event.target.value);
        void setLanguage(event.target.value);
      }}
    >
      <option value="system">{t('settings.languageSystem', { language: languageName(systemLanguage()) })}</option>
      {languages.map((language) => (
        <option key={language.code} value={language.code} lang={language.code}>
          {optionLabel(language.nativeName, language.englishName)}
        </option>
      ))}
    </select>
  );
}

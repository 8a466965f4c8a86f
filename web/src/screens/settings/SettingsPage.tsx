import { useTranslate } from '../../i18n';
import type { SettingsPageProps } from '../props';
import { LanguageSection } from './LanguageSection';
import { LauncherSection } from './LauncherSection';
import { SettingsForm } from './SettingsForm';

/** The launcher's own version and update, the language, and the settings the user can change. */
export function SettingsPage(p: SettingsPageProps) {
  const t = useTranslate();
  return (
    <div className="page settings-page">
      <h1>{t('settings.title')}</h1>
      <LauncherSection state={p.launcherUpdate} onCheck={p.onCheckLauncher} onUpdate={p.onUpdateLauncher} />
      <LanguageSection />
      <SettingsForm settings={p.settings} online={p.online} onSaved={p.onSaved} />
    </div>
  );
}

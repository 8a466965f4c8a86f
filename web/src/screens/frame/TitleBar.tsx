import { FestiveLights } from '../../art';
import { useTranslate } from '../../i18n';
import { useBackend } from '../../state/useBackend';
import { dragRegion } from '../dragRegion';
import { Icon } from '../Icon';
import type { TitleBarProps } from '../props';
import { LauncherUpdate } from './LauncherUpdate';
import { UserButton } from './UserButton';

/** The window's own title bar: the product word, the launcher's update, the user's button and
 *  the window buttons. The bar and the word move the window; nothing inside them does. */
export function TitleBar({ account, onProfile, profileOpen = false, launcherUpdate, onUpdateLauncher }: TitleBarProps) {
  const t = useTranslate();
  const backend = useBackend();
  return (
    <header className="titlebar" {...dragRegion}>
      <span className="wordmark" {...dragRegion}>
        Quillmarsh
      </span>
      <div className="title-end">
        {launcherUpdate && <LauncherUpdate state={launcherUpdate} onUpdate={onUpdateLauncher} />}
        {account && <UserButton account={account} current={profileOpen} onClick={onProfile} />}
        <div className="window-buttons">
          <button type="button" aria-label={t('common.minimize')} onClick={() => backend.minimize()}>
            <Icon name="minimize" />
          </button>
          <button type="button" aria-label={t('common.maximize')} onClick={() => backend.toggleMaximize()}>
            <Icon name="maximize" />
          </button>
          <button type="button" className="close" aria-label={t('common.close')} onClick={() => backend.close()}>
            <Icon name="close" />
          </button>
        </div>
      </div>
      <FestiveLights />
    </header>
  );
}

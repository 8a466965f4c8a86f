import type { CSSProperties } from 'react';
import { BrandMark, SnowSwitch } from '../../art';
import { localeNumber, useTranslate } from '../../i18n';
import type { View } from '../../state/useNavigation';
import { dragRegion } from '../dragRegion';
import { Icon, type IconName } from '../Icon';
import type { NavRailProps } from '../props';

const entries: { view: View; label: string; icon: IconName }[] = [
  { view: 'store', label: 'nav.store', icon: 'bag' },
  { view: 'library', label: 'nav.library', icon: 'books' },
  { view: 'downloads', label: 'nav.downloads', icon: 'download' },
  { view: 'settings', label: 'nav.settings', icon: 'sliders' },
];

/** The rail on the window's start edge: the four main views, with the count of running
 *  downloads and of games to update, and whether the store can be reached. */
export function NavRail({ nav, online }: NavRailProps) {
  const t = useTranslate();
  const at = entries.findIndex((entry) => entry.view === nav.view);
  return (
    <aside className="rail">
      <div className="rail-logo" {...dragRegion}>
        <BrandMark label="Quillmarsh" width={52} height={52} {...dragRegion} />
      </div>
      <nav className="rail-nav" aria-label={t('nav.sections')}>
        {at >= 0 && <span className="rail-blade" aria-hidden="true" style={{ '--at': at } as CSSProperties} />}
        {entries.map(({ view, label, icon }) => {
          const current = view === nav.view;
          const badge = view === 'downloads' ? nav.activeDownloads : view === 'library' ? nav.updates : 0;
          return (
            <button
              key={view}
              type="button"
              className={current ? 'rail-item current' : 'rail-item'}
              aria-current={current ? 'page' : undefined}
              title={view === 'library' && badge > 0 ? t('nav.updates', { count: badge }) : undefined}
              onClick={() => nav.onChange(view)}
            >
              <Icon name={icon} />
              <span>{t(label)}</span>
              {/* Apart from the label, so that the button's name reads "Library 2". */}
              {badge > 0 && (
                <>
                  {' '}
                  <i className="rail-badge">{localeNumber(badge)}</i>
                </>
              )}
            </button>
          );
        })}
      </nav>
      <div className="rail-foot">
        <SnowSwitch />
        <span className={online ? 'rail-online on' : 'rail-online'}>{t(online ? 'status.online' : 'status.offline')}</span>
      </div>
    </aside>
  );
}

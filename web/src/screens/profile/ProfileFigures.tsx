import { localeNumber, useTranslate } from '../../i18n';
import { formatBytes } from '../../records/format';
import type { InstalledGame } from '../../records/types';

interface ProfileFiguresProps {
  installs: InstalledGame[];
  // null while ownership is unknown.
  ownedCount: number | null;
  admin: boolean;
  updates: number;
}

/** The row of figures about the user's games. */
export function ProfileFigures({ installs, ownedCount, admin, updates }: ProfileFiguresProps) {
  const t = useTranslate();
  const space = installs.reduce((sum, record) => sum + record.sizeBytes, 0);
  let owned = '–';
  if (ownedCount !== null) owned = admin ? t('profile.all') : localeNumber(ownedCount);
  const figures = [
    { value: owned, label: t('profile.owned'), className: 'stat' },
    { value: localeNumber(installs.length), label: t('common.installed'), className: 'stat' },
    { value: formatBytes(space), label: t('profile.onThisPc'), className: 'stat' },
    {
      value: localeNumber(updates),
      label: t('profile.updatesWaiting', { count: updates }),
      className: updates > 0 ? 'stat has-updates' : 'stat',
    },
  ];
  return (
    <ul className="profile-stats" aria-label={t('profile.numbers')}>
      {figures.map(({ value, label, className }) => (
        <li key={label} className={className}>
          <strong className="stat-value">{value}</strong> <span className="stat-label">{label}</span>
        </li>
      ))}
    </ul>
  );
}

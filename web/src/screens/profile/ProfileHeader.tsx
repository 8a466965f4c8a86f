import type { CSSProperties } from 'react';
import type { AccountUser } from '../../account';
import { shownName } from '../../records/readAccountUser';
import { localeDate, useTranslate } from '../../i18n';
import { accentColor } from '../../records/accent';
import { heroBackground } from '../../records/heroBackground';
import type { Game } from '../../records/types';
import { ProfileAvatar } from './ProfileAvatar';
import { shownDate } from './profileRecords';

interface ProfileHeaderProps {
  account: AccountUser;
  admin: boolean;
  // The game whose picture and accent the header wears, if any.
  hero: Game | undefined;
  serverUrl: string;
  onManage(): void;
  onSignOut(): void;
}

/** The user's avatar, name and handle over their latest game's picture. */
export function ProfileHeader({ account, admin, hero, serverUrl, onManage, onSignOut }: ProfileHeaderProps) {
  const t = useTranslate();
  const name = shownName(account);
  const since = shownDate(account.createdAt);
  let handle = `@${account.username}`;
  if (since) handle += ` · ${t('profile.memberSince', { date: localeDate(since, { month: 'long', year: 'numeric' }) })}`;
  return (
    <header
      className={hero ? 'profile-hero has-art' : 'profile-hero'}
      style={hero ? ({ '--accent': accentColor(hero.accent) } as CSSProperties) : undefined}
    >
      {hero && (
        <>
          <div className="profile-hero-art" style={{ background: heroBackground(hero, serverUrl) }} />
          <div className="profile-hero-shade" />
        </>
      )}
      <ProfileAvatar account={account} size="large" />
      <div className="profile-name">
        <p className="kicker">{t(admin ? 'profile.admin' : 'profile.player')}</p>
        <h1>{name}</h1>
        <p className="profile-handle">{handle}</p>
      </div>
      <div className="profile-actions">
        <button type="button" className="button primary" onClick={onManage}>
          {t('profile.edit')}
        </button>
        <button type="button" className="button ghost" onClick={onSignOut}>
          {t('common.signOut')}
        </button>
      </div>
    </header>
  );
}

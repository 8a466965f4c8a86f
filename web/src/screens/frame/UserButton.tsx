import type { AccountUser } from '../../account';
import { shownName } from '../../records/readAccountUser';
import { avatarLetter } from '../../records/initial';
import { useTranslate } from '../../i18n';

interface UserButtonProps {
  account: AccountUser;
  current: boolean;
  onClick: (() => void) | undefined;
}

/** The signed-in user in the title bar: picture or initial, and name; it opens the profile. */
export function UserButton({ account, current, onClick }: UserButtonProps) {
  const t = useTranslate();
  const name = shownName(account);
  return (
    <button
      type="button"
      className={current ? 'title-user current' : 'title-user'}
      aria-current={current ? 'page' : undefined}
      title={t('title.profile')}
      onClick={() => onClick?.()}
    >
      <span className="title-avatar" aria-hidden="true">
        {account.avatarUrl !== '' ? <img src={account.avatarUrl} alt="" referrerPolicy="no-referrer" /> : avatarLetter(name)}
      </span>
      <span className="title-name">{name}</span>
    </button>
  );
}

import type { AccountUser } from '../../account';
import { shownName } from '../../records/readAccountUser';
import { avatarLetter } from '../../records/initial';

interface ProfileAvatarProps {
  account: AccountUser;
  size: 'large';
}

/** The user's round picture, or the first letter of their name; the name itself stands
 *  beside it, so it is hidden from assistive technology. */
export function ProfileAvatar({ account, size }: ProfileAvatarProps) {
  const name = shownName(account);
  return (
    <span className={`avatar ${size}`} aria-hidden="true">
      {account.avatarUrl !== '' ? (
        <img src={account.avatarUrl} alt="" referrerPolicy="no-referrer" draggable={false} />
      ) : (
        avatarLetter(name)
      )}
    </span>
  );
}

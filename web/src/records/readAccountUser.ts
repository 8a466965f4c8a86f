import { field, isObject, listOf, numberField, textField } from './fields';

export interface AccountIdentity {
  provider: string;
  email: string;
  linkedAt: number;
}

// The server's user record. It is kept whole; the fields below are the ones the interface
// reads, each made safe to show.
export interface AccountUser {
  id: string;
  username: string;
  displayName: string;
  email: string;
  emailVerified: boolean;
  avatarUrl: string;
  hasPassword: boolean;
  createdAt: number;
  identities: AccountIdentity[];
}

function readIdentity(value: unknown): AccountIdentity | null {
  if (!isObject(value)) return null;
  return {
    provider: textField(value, 'provider'),
    email: textField(value, 'email'),
    linkedAt: numberField(value, 'linkedAt'),
  };
}

// A user record, or null when it has no id to know the account by.
export function readAccountUser(value: unknown): AccountUser | null {
  if (!isObject(value)) return null;
  const id = field(value, 'id');
  if (typeof id !== 'string' || id === '') return null;
  return {
    ...value,
    id,
    username: textField(value, 'username'),
    displayName: textField(value, 'displayName'),
    email: textField(value, 'email'),
    emailVerified: field(value, 'emailVerified') === true,
    avatarUrl: textField(value, 'avatarUrl'),
    hasPassword: field(value, 'hasPassword') === true,
    createdAt: numberField(value, 'createdAt'),
    identities: listOf(field(value, 'identities'))
      .map(readIdentity)
      .filter((identity): identity is AccountIdentity => identity !== null),
  };
}

/** The name the interface shows for a user: the display name, else the username. */
export function shownName(user: AccountUser): string {
  return user.displayName !== '' ? user.displayName : user.username;
}

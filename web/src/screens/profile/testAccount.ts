// An account as the interface reads it from the server, for the tests of this folder.
import type { AccountUser } from '../../account';
import { readAccountUser } from '../../records/readAccountUser';

export function testAccount(more: Record<string, unknown> = {}): AccountUser {
  return readAccountUser({
    id: 'u1',
    username: 'player',
    displayName: 'Demo Player',
    email: 'player@quillmarsh.test',
    emailVerified: true,
    avatarUrl: '',
    hasPassword: true,
    createdAt: 1_767_225_600,
    identities: [],
    ...more,
  })!;
}

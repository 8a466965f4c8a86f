// An account as the interface reads it from the server, and actions that note what a page
// asked for, for the profile's tests.
import type { AccountUser } from '../account';
import { readAccountUser } from '../records/readAccountUser';
import type { Actions } from '../records/types';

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

// Each call is noted as "name id" ("open moss-harbor", "launch moss-harbor").
export function notingActions(): { actions: Actions; asked: string[] } {
  const asked: string[] = [];
  const note = (name: string) => (target: string | { id: string }) =>
    void asked.push(`${name} ${typeof target === 'string' ? target : target.id}`);
  const actions: Actions = {
    open: note('open'),
    install: note('install'),
    repair: note('repair'),
    updateAll: () => void asked.push('updateAll'),
    dequeue: note('dequeue'),
    pause: note('pause'),
    cancel: note('cancel'),
    uninstall: note('uninstall'),
    launch: note('launch'),
    buy: note('buy'),
  };
  return { actions, asked };
}

import { field, isObject } from './fields';
import { readAccountUser, type AccountUser } from './readAccountUser';

export interface SignIn {
  token: string;
  user: AccountUser;
}

// What a successful sign-in answers: a text token and a user with an id; null otherwise,
// so that an answer without them is never taken as a session.
export function readSignIn(answer: unknown): SignIn | null {
  if (!isObject(answer)) return null;
  const token = field(answer, 'token');
  const user = readAccountUser(field(answer, 'user'));
  return typeof token === 'string' && user ? { token, user } : null;
}

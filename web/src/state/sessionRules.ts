import type { AccountUser } from '../account';

export interface SessionState {
  account: AccountUser | null;
  notice: string;
}

export type SessionAnswer = AccountUser | 'expired' | 'offline' | null;

// A session check that could not reach the server keeps a stored user signed in; only the
// server saying the session is gone ends it.
export function applySessionAnswer(state: SessionState, answer: SessionAnswer, endedNotice: string): SessionState {
  if (answer === 'expired') return { account: null, notice: endedNotice };
  if (answer === null || answer === 'offline') return state;
  return { ...state, account: answer };
}

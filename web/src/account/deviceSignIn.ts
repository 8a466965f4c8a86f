import type { AccountUser } from '../records/readAccountUser';
import { readDeviceStart } from '../records/readDeviceStart';
import { readSignIn } from '../records/readSignIn';
import { ApiError, apiFailure, badAnswer } from './ApiError';
import { apiRequest } from './apiRequest';
import { saveSession } from './storedSession';

export interface DeviceSignIn {
  userCode: string;
  url: string;
  // Milliseconds since the Unix epoch.
  expiresAt: number;
  result: Promise<AccountUser>;
  cancel(): void;
}

// Busy or unreachable servers are polled again after a longer wait, up to this one.
const longestRetryWait = 10_000;

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

function worthRetrying(error: unknown): boolean {
  return error instanceof ApiError && (error.code === 'network' || error.status >= 500 || error.status === 429);
}

// Browser sign-in with a device code: the start answer gives the code and the address to
// open; the server is then polled in the background until it answers, the code expires or
// the caller cancels.
export async function startDeviceSignIn(base: string, providerId?: string | null): Promise<DeviceSignIn> {
  const answer = await apiRequest(base, 'POST', '/api/auth/device/start', { provider: providerId ?? '' });
  const start = readDeviceStart(answer);
  if (!start) throw badAnswer(200);

  const deadline = Date.now() + start.expiresIn * 1000;
  let wait = Math.max(1, start.interval) * 1000;
  let cancelled = false;

  async function poll(): Promise<AccountUser> {
    while (!cancelled && Date.now() < deadline) {
      await sleep(wait);
      if (cancelled) break;
      let reply;
      try {
        reply = await apiRequest(base, 'POST', '/api/auth/device/poll', { deviceCode: start!.deviceCode });
      } catch (error) {
        // Once cancelled, whatever the poll met is no longer anyone's concern.
        if (cancelled) break;
        if (worthRetrying(error)) {
          wait = Math.min(2 * wait, longestRetryWait);
          continue;
        }
        throw error;
      }
      // An answer that arrives after cancel must not sign anyone in: the caller may have
      // signed in otherwise since.
      if (cancelled) break;
      switch (reply.status) {
        case 'approved': {
          const signIn = readSignIn(reply);
          if (!signIn) throw badAnswer(200);
          saveSession({ serverUrl: base, ...signIn }, true);
          return signIn.user;
        }
        case 'denied':
          throw apiFailure('err.denied', { code: 'denied' });
        case 'expired':
          throw apiFailure('err.expired', { code: 'expired' });
        case 'slow_down':
          wait += 1000;
          break;
        default:
          break;
      }
    }
    if (cancelled) throw apiFailure('err.cancelled', { code: 'cancelled' });
    throw apiFailure('err.expired', { code: 'expired' });
  }

  return {
    userCode: start.userCode,
    url: start.verificationUrlComplete,
    expiresAt: deadline,
    result: poll(),
    cancel: () => {
      cancelled = true;
    },
  };
}

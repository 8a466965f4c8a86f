import { useCallback, useEffect, useState } from 'react';
import { ApiError, startDeviceSignIn, type AccountUser, type DeviceSignIn } from '../../account';
import { errorText } from '../../records/errorText';
import { useBackend } from '../../state/useBackend';
import { useLatest } from '../../state/useLatest';

export interface DeviceSignInState {
  // The running sign-in once the server has answered; null while the code is fetched.
  handle: DeviceSignIn | null;
  // Why it stopped or could not start; empty while it runs.
  error: string;
}

export interface DeviceSignInView extends DeviceSignInState {
  // Opens the sign-in page in the browser again; a failure is shown like the first one.
  openAgain(): void;
}

// Each start is known by what it was asked with; the state of an older start is never shown.
interface Shown extends DeviceSignInState {
  start: string;
}

/** A browser sign-in that runs while the panel shows: started again for another server,
 *  provider or attempt, and cancelled when it is no longer wanted. */
export function useDeviceSignIn(
  serverUrl: string,
  providerId: string | null,
  attempt: number,
  onSignedIn: (user: AccountUser) => void,
): DeviceSignInView {
  const backend = useBackend();
  const signedIn = useLatest(onSignedIn);
  const start = JSON.stringify([serverUrl, providerId, attempt]);
  const [shown, setShown] = useState<Shown>({ start, handle: null, error: '' });

  useEffect(() => {
    // This start owns its handle: once superseded or left, whatever it gets is cancelled and
    // neither opened nor shown, so only one sign-in polls at a time.
    let wanted = true;
    let handle: DeviceSignIn | null = null;
    const fail = (error: unknown) => {
      if (wanted) setShown((now) => ({ ...now, start, error: errorText(error) }));
    };
    startDeviceSignIn(serverUrl, providerId).then((started) => {
      if (!wanted) {
        started.result.catch(() => {});
        started.cancel();
        return;
      }
      handle = started;
      setShown({ start, handle: started, error: '' });
      backend.openUrl(started.url).catch(fail);
      started.result.then(
        (user) => {
          if (wanted) signedIn.current(user);
        },
        (error: unknown) => {
          // A cancel is the user's own doing and says nothing.
          if (!(error instanceof ApiError && error.code === 'cancelled')) fail(error);
        },
      );
    }, fail);
    return () => {
      wanted = false;
      handle?.cancel();
    };
  }, [backend, serverUrl, providerId, start, signedIn]);

  const current = shown.start === start ? shown : { handle: null, error: '' };
  const { handle } = current;
  const openAgain = useCallback(() => {
    if (!handle) return;
    backend.openUrl(handle.url).catch((error: unknown) => {
      setShown((now) => (now.handle === handle ? { ...now, error: errorText(error) } : now));
    });
  }, [backend, handle]);
  return { handle, error: current.error, openAgain };
}

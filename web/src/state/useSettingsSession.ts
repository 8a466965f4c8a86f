import { useCallback, useEffect, useRef, useState } from 'react';
import { refreshSession, signOut as tellSignOut, storedUser, watchSession, type AccountUser } from '../account';
import type { Backend } from '../bridge/Backend';
import { errorText } from '../records/errorText';
import { translate } from '../i18n';
import type { Settings } from '../records/types';

export interface SettingsSession {
  settings: Settings | null;
  // The failure text of the last settings load; empty when none.
  settingsError: string;
  // Asks for the settings again after a failed load.
  retrySettings(): void;
  // The record the settings page saved.
  replaceSettings(settings: Settings): void;
  // The stored session's user when it belongs to the settings' server.
  account: AccountUser | null;
  sessionAnswered: boolean;
  notice: string;
  // The gate signed someone in (the account client has stored the session): its notice is done.
  signedIn(): void;
  signOut(): void;
  // Signs out with the notice the sign-in gate shows.
  sessionEnded(notice: string): void;
}

/** The settings from the backend and the account session of the settings' server. Who is
 *  signed in is the stored session's to say: the account client writes it, and `account`
 *  follows it, read again on every change and whenever the server address changes. */
export function useSettingsSession(backend: Pick<Backend, 'getSettings'>): SettingsSession {
  const [settings, setSettings] = useState<Settings | null>(null);
  const [settingsError, setSettingsError] = useState('');
  const [account, setAccount] = useState<AccountUser | null>(null);
  const [notice, setNotice] = useState('');
  const [sessionAnswered, setSessionAnswered] = useState(false);
  // Only the newest settings load applies its answer.
  const loadSeq = useRef(0);
  const live = useRef(true);

  // The settings' server address as last adopted; the session belongs to it.
  const serverRef = useRef<string | undefined>(undefined);
  const follow = useCallback(() => {
    const serverUrl = serverRef.current;
    setAccount(serverUrl === undefined ? null : storedUser(serverUrl));
  }, []);
  useEffect(() => watchSession(follow), [follow]);

  const adoptSettings = useCallback(
    (next: Settings) => {
      setSettings(next);
      if (next.serverUrl === serverRef.current) return;
      serverRef.current = next.serverUrl;
      // A new address: its stored user at once, until its session check answers.
      follow();
    },
    [follow],
  );

  const requestSettings = useCallback(() => {
    const seq = ++loadSeq.current;
    backend.getSettings().then(
      (answer) => {
        if (live.current && seq === loadSeq.current) adoptSettings(answer);
      },
      (error: unknown) => {
        if (live.current && seq === loadSeq.current) setSettingsError(errorText(error));
      },
    );
  }, [backend, adoptSettings]);

  const retrySettings = useCallback(() => {
    setSettingsError('');
    requestSettings();
  }, [requestSettings]);

  useEffect(() => {
    live.current = true;
    requestSettings();
    return () => {
      live.current = false;
    };
  }, [requestSettings]);

  const serverUrl = settings?.serverUrl;
  useEffect(() => {
    if (serverUrl === undefined) return;
    let current = true;
    void refreshSession(serverUrl).then((answer) => {
      // An answer for an address no longer in use, or after take-down, says nothing now.
      if (!current) return;
      setSessionAnswered(true);
      // The check has renewed or forgotten the stored session, and the account followed; a
      // session the server no longer knows is also said so on the gate.
      if (answer === 'expired') setNotice(translate('app.sessionEnded'));
    });
    return () => {
      current = false;
    };
  }, [serverUrl]);

  return {
    settings,
    settingsError,
    retrySettings,
    replaceSettings: adoptSettings,
    account,
    sessionAnswered,
    notice,
    signedIn: useCallback(() => setNotice(''), []),
    // The account client forgets the stored session at once, before it tells the server.
    signOut: useCallback(() => void tellSignOut(serverRef.current ?? ''), []),
    sessionEnded: useCallback((ended: string) => {
      void tellSignOut(serverRef.current ?? '');
      setNotice(ended);
    }, []),
  };
}

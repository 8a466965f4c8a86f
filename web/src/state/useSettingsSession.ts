import { useCallback, useEffect, useRef, useState } from 'react';
import { refreshSession, signOut as tellSignOut, storedUser, type AccountUser } from '../account';
import type { Backend } from '../bridge/Backend';
import { errorText } from '../records/errorText';
import { translate } from '../i18n';
import type { Settings } from '../records/types';
import { applySessionAnswer, type SessionState } from './sessionRules';

export interface SettingsSession {
  settings: Settings | null;
  // The failure text of the last settings load; empty when none.
  settingsError: string;
  // Asks for the settings again after a failed load.
  retrySettings(): void;
  // The record the settings page saved.
  replaceSettings(settings: Settings): void;
  account: AccountUser | null;
  sessionAnswered: boolean;
  notice: string;
  signedIn(user: AccountUser): void;
  signOut(): void;
  // Ends the session on the page with the notice the sign-in gate shows.
  sessionEnded(notice: string): void;
}

/** The settings from the backend and the account session of the settings' server. */
export function useSettingsSession(backend: Pick<Backend, 'getSettings'>): SettingsSession {
  const [settings, setSettings] = useState<Settings | null>(null);
  const [settingsError, setSettingsError] = useState('');
  const [session, setSession] = useState<SessionState>({ account: null, notice: '' });
  const [sessionAnswered, setSessionAnswered] = useState(false);
  // Only the newest settings load applies its answer.
  const loadSeq = useRef(0);
  const live = useRef(true);

  // The settings' server address as last adopted; the session belongs to it.
  const serverRef = useRef<string | undefined>(undefined);
  const adoptSettings = useCallback((next: Settings) => {
    setSettings(next);
    if (next.serverUrl === serverRef.current) return;
    serverRef.current = next.serverUrl;
    // A new address: its stored user at once, until its session check answers.
    setSession((prev) => ({ ...prev, account: storedUser(next.serverUrl) }));
  }, []);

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
      setSession((prev) => applySessionAnswer(prev, answer, translate('app.sessionEnded')));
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
    account: session.account,
    sessionAnswered,
    notice: session.notice,
    signedIn: useCallback((user: AccountUser) => setSession({ account: user, notice: '' }), []),
    signOut: useCallback(() => {
      void tellSignOut(serverRef.current ?? '');
      setSession((prev) => ({ ...prev, account: null }));
    }, []),
    sessionEnded: useCallback((notice: string) => setSession({ account: null, notice }), []),
  };
}

import { useCallback, useEffect, useRef, useState } from 'react';
import type { Backend } from '../bridge/Backend';
import { readInstalled } from '../records/readInstalled';
import type { InstalledGame } from '../records/types';

export interface Installed {
  // Keyed by game id in the order of the answer: "b" listed before "2048" stays first.
  installed: ReadonlyMap<string, InstalledGame>;
  installedLoaded: boolean;
  // The installed load; rejects with the failure, which leaves the map as it was.
  reloadInstalled(): Promise<void>;
}

/** The games installed on this computer, as the native side lists them. */
export function useInstalled(backend: Pick<Backend, 'getInstalled'>): Installed {
  const [installed, setInstalled] = useState<ReadonlyMap<string, InstalledGame>>(() => new Map());
  const [installedLoaded, setInstalledLoaded] = useState(false);
  const live = useRef(true);

  const reloadInstalled = useCallback(async () => {
    const answer = await backend.getInstalled();
    if (!live.current) return;
    setInstalled(readInstalled(answer));
    setInstalledLoaded(true);
  }, [backend]);

  // The first load at mount; taken down, answers arriving later change nothing.
  useEffect(() => {
    live.current = true;
    reloadInstalled().catch(() => {});
    return () => {
      live.current = false;
    };
  }, [reloadInstalled]);

  return { installed, installedLoaded, reloadInstalled };
}

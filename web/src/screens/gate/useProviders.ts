import { useEffect, useState } from 'react';
import { fetchProviders, trimServerUrl, type Provider } from '../../account';

export interface ProviderList {
  providers: readonly Provider[];
  // The studio website, where its pages are opened.
  siteUrl: string;
  // Unknown (null) while the server is asked.
  online: boolean | null;
}

interface Known {
  providers: readonly Provider[];
  siteUrl: string | null;
  // The server the last answer, or failure, came from.
  answered: { serverUrl: string; ok: boolean } | null;
}

/** The sign-in providers and the website's address, asked of each server the gate is shown
 *  for. A failure keeps what an earlier answer gave. */
export function useProviders(serverUrl: string): ProviderList {
  const [known, setKnown] = useState<Known>({ providers: [], siteUrl: null, answered: null });

  useEffect(() => {
    let wanted = true;
    fetchProviders(serverUrl).then(
      ({ providers, siteUrl }) => {
        if (wanted) setKnown({ providers, siteUrl, answered: { serverUrl, ok: true } });
      },
      () => {
        if (wanted) setKnown((now) => ({ ...now, answered: { serverUrl, ok: false } }));
      },
    );
    return () => {
      wanted = false;
    };
  }, [serverUrl]);

  const online = known.answered?.serverUrl === serverUrl ? known.answered.ok : null;
  return { providers: known.providers, siteUrl: known.siteUrl ?? trimServerUrl(serverUrl), online };
}

import { useCallback, useEffect, useMemo, useState } from 'react';
import { fetchProviders } from '../account';
import type { Backend } from '../bridge/Backend';
import { useLanguage } from '../i18n';
import type { Game } from '../records/types';
import { parseSiteCatalog } from '../site/parseSiteCatalog';
import { answerOrder } from './answerOrder';
import { useLatest } from './useLatest';

interface SiteSource {
  source: string;
  siteUrl: string;
}

export interface Website {
  // The website catalogue's games, in its order; release texts in the display language.
  siteGames: Game[];
  // The website load; a failure keeps the games of the last load that succeeded.
  load(): void;
}

/** The studio website's catalogue, read from the address the API server names for it. */
export function useWebsite(backend: Pick<Backend, 'fetchSiteCatalog'>, serverUrl: string | undefined): Website {
  const [site, setSite] = useState<SiteSource | null>(null);
  const serverRef = useLatest(serverUrl);
  const [order] = useState(answerOrder);

  const load = useCallback(() => {
    const base = serverRef.current;
    if (!base) return;
    const seq = order.begin();
    fetchProviders(base)
      .then(async ({ siteUrl }) => ({ source: await backend.fetchSiteCatalog(siteUrl), siteUrl }))
      .then(
        (fresh) => {
          if (order.accept(seq)) setSite(fresh);
        },
        () => {},
      );
  }, [backend, order, serverRef]);

  useEffect(() => {
    if (serverUrl) load();
  }, [serverUrl, load]);

  const language = useLanguage();
  // The release texts are written in the display language, which the parser reads itself.
  const siteGames = useMemo(() => parsedIn(language, site), [site, language]);
  return { siteGames, load };
}

function parsedIn(_language: string, site: SiteSource | null): Game[] {
  return site ? parseSiteCatalog(site.source, site.siteUrl) : [];
}

import { useEffect, useRef, useState } from 'react';
import { sessionToken } from '../account';
import type { Backend } from '../bridge/Backend';
import { readDownloadBytes } from '../records/readUpdateSize';
import type { Game, InstalledGame } from '../records/types';
import { sizeRequests } from './queueRules';

export interface UpdateSizeInputs {
  backend: Pick<Backend, 'updateSize'>;
  // The settings' server address; tokens go only to the server that issued them.
  serverUrl: string;
  signedIn: boolean;
  // The signed-in account's first ownership answer has arrived: until then unknown would
  // count as owned, and games the account does not own would be asked about.
  ownershipAnswered: boolean;
  games: readonly Game[];
  installed: ReadonlyMap<string, InstalledGame>;
  owned: ReadonlyMap<string, true> | null;
}

/** The download size of each pending update of an owned, installed game: one request per
 *  installed and latest version pair, and only the answer for the current pair counts. */
export function useUpdateSizes(inputs: UpdateSizeInputs): ReadonlyMap<string, number> {
  const { backend, serverUrl, signedIn, ownershipAnswered, games, installed, owned } = inputs;
  const [updateSizes, setUpdateSizes] = useState<ReadonlyMap<string, number>>(() => new Map());
  const sizeKeys = useRef(new Map<string, string>());

  useEffect(() => {
    if (!signedIn || !ownershipAnswered) return;
    for (const { gameId, key } of sizeRequests({ games, installed, owned }, sizeKeys.current)) {
      sizeKeys.current.set(gameId, key);
      setUpdateSizes((sizes) => withoutKey(sizes, gameId));
      backend.updateSize(gameId, sessionToken(serverUrl)).then(
        (answer) => {
          const bytes = readDownloadBytes(answer);
          if (bytes === null || sizeKeys.current.get(gameId) !== key) return;
          setUpdateSizes((sizes) => new Map(sizes).set(gameId, bytes));
        },
        () => {},
      );
    }
  }, [backend, serverUrl, signedIn, ownershipAnswered, installed, games, owned]);

  return updateSizes;
}

function withoutKey<V>(map: ReadonlyMap<string, V>, key: string): ReadonlyMap<string, V> {
  if (!map.has(key)) return map;
  const next = new Map(map);
  next.delete(key);
  return next;
}

import { useTranslate } from '../../i18n';
import { formatBytes } from '../../records/format';
import { hasUpdate } from '../../records/gameState';
import { badgeText } from '../../records/statusText';
import type { Actions, Game, Library } from '../../records/types';
import { ActionButton } from '../game/ActionButton';
import { MetaLine } from '../game/MetaLine';

export interface BladeInfoProps {
  game: Game;
  library: Library;
  actions: Actions;
}

/** The text and buttons of the open featured panel. */
export function BladeInfo({ game, library, actions }: BladeInfoProps) {
  const t = useTranslate();
  const badge = badgeText(game, library);
  let status: string;
  if (game.upcoming) status = game.upcoming;
  else if (badge !== '') status = hasUpdate(game, library) ? t('store.updateAvailable') : badge;
  else if (library.installed.has(game.id)) status = t('store.inYourLibrary');
  else status = t('store.versionSize', { version: game.latestVersion, size: formatBytes(game.sizeBytes) });
  return (
    // The carousel runs left to right in every language; its text follows its own content.
    <div className="blade-info" dir="auto">
      <p className="blade-meta">
        <MetaLine parts={[game.genre, status]} />
      </p>
      <h2 className="blade-name">{game.title}</h2>
      {game.tagline !== '' && <p className="blade-tagline">{game.tagline}</p>}
      <div className="blade-actions">
        {!game.upcoming && <ActionButton game={game} library={library} actions={actions} />}
        <button type="button" className="button glass" onClick={() => actions.open(game.id)}>
          {t('store.storePage')}
        </button>
      </div>
    </div>
  );
}

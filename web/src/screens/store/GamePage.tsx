import type { CSSProperties } from 'react';
import { useTranslate } from '../../i18n';
import { formatBytes, formatDate } from '../../records/format';
import { gameState, isOwned } from '../../records/gameState';
import { AboutGame } from '../game/AboutGame';
import { ActionButton } from '../game/ActionButton';
import { FactRows, type Fact } from '../game/FactRows';
import { GameHero } from '../game/GameHero';
import { PatchNotes } from '../game/PatchNotes';
import { PlayProgress } from '../game/PlayProgress';
import type { GamePageProps } from '../props';

/** A game's store page: what it is, where the user stands with it, its updates and facts. */
export function GamePage({ game, library, actions, onBack, onLibrary }: GamePageProps) {
  const t = useTranslate();
  const installed = library.installed.get(game.id);
  const entry = library.progress.get(game.id);
  const state = gameState(game, installed, entry);
  const upcoming = game.upcoming ?? '';
  const updateSize = library.updateSizes.get(game.id);
  const title = game.title;

  let heading: string;
  if (upcoming !== '') heading = t('detail.notOut', { title });
  else if (state === 'ready') heading = t('detail.inLibrary', { title });
  else if (state === 'update') heading = t('detail.update', { title });
  else if (installed) heading = title;
  else if (isOwned(library, game.id)) heading = t('detail.install', { title });
  else heading = t('detail.buy', { title });

  let line: string;
  if (upcoming !== '') line = upcoming;
  else if (state === 'update' && updateSize !== undefined) line = t('detail.toDownload', { size: formatBytes(updateSize) });
  else if (installed) line = t('detail.versionInstalled', { version: installed.version });
  else line = t('detail.download', { size: formatBytes(game.sizeBytes) });

  // A fact without a value is left out.
  const facts: Fact[] = [
    { label: t('common.genre'), value: game.genre },
    { label: t('common.developer'), value: game.developer },
    { label: t('common.versionLabel'), value: upcoming !== '' ? '' : game.latestVersion },
    { label: t('detail.lastUpdate'), value: formatDate(game.updatedAt) },
    { label: t('common.downloadSize'), value: game.sizeBytes === 0 ? '' : formatBytes(game.sizeBytes) },
    { label: t('detail.release'), value: upcoming },
    { label: t('detail.installedVersion'), value: installed?.version ?? '' },
  ];

  return (
    <article className="page game-page" style={{ '--accent': game.accent } as CSSProperties}>
      <GameHero game={game} serverUrl={library.serverUrl} backLabel={t('detail.allGames')} onBack={onBack} />
      <div className="deck">
        <div className="deck-text">
          <h2>{heading}</h2>
          <p>{line}</p>
        </div>
        <div className="deck-actions">
          {installed && (
            <button type="button" className="button ghost" onClick={onLibrary}>
              {t('detail.viewInLibrary')}
            </button>
          )}
          {upcoming === '' && <ActionButton game={game} library={library} actions={actions} large />}
        </div>
        {entry && entry.phase !== 'queued' && <PlayProgress entry={entry} />}
      </div>
      <div className="game-body">
        <div className="game-main">
          <AboutGame description={game.description} title={t('detail.about')} />
          {upcoming === '' && <PatchNotes game={game} installedVersion={installed?.version} title={t('detail.recentUpdates')} />}
        </div>
        <div className="game-side">
          <FactRows className="facts" facts={facts} />
        </div>
      </div>
    </article>
  );
}

import type { CSSProperties } from 'react';
import { useTranslate } from '../../i18n';
import { accentColor } from '../../records/accent';
import { formatBytes, formatDate } from '../../records/format';
import { gameState } from '../../records/gameState';
import type { Actions, Game, Library } from '../../records/types';
import { AboutGame } from '../game/AboutGame';
import { ActionButton } from '../game/ActionButton';
import { FactRows, type Fact } from '../game/FactRows';
import { GameHero } from '../game/GameHero';
import { PatchNotes } from '../game/PatchNotes';
import { PlayProgress } from '../game/PlayProgress';
import { ManageMenu } from './ManageMenu';

interface LibraryGamePageProps {
  game: Game;
  library: Library;
  actions: Actions;
  onBack(): void;
}

/** One game as the library shows it: what is on this PC, what a sync is doing with it, and
 *  what can be done to it. */
export function LibraryGamePage({ game, library, actions, onBack }: LibraryGamePageProps) {
  const t = useTranslate();
  const installed = library.installed.get(game.id);
  const entry = library.progress.get(game.id);
  const state = gameState(game, installed, entry);
  const updatePending = installed !== undefined && (state === 'update' || state === 'queued');

  let figures: Fact[];
  if (installed) {
    const updateSize = library.updateSizes.get(game.id);
    figures = [
      { label: t('common.installed'), value: t('common.version', { version: installed.version }) },
      { label: t('lib.sizeOnDisk'), value: formatBytes(installed.sizeBytes) },
    ];
    if (updatePending) {
      const size = updateSize === undefined ? '' : `, ${formatBytes(updateSize)}`;
      figures.push({ label: t('common.update'), value: `${game.latestVersion}${size}` });
    }
  } else {
    figures = [
      { label: t('common.downloadSize'), value: formatBytes(game.sizeBytes) },
      { label: t('common.latestVersion'), value: game.latestVersion },
    ];
  }

  const facts: Fact[] = [
    { label: t('common.developer'), value: game.developer },
    { label: t('common.genre'), value: game.genre },
    { label: t('common.latestVersion'), value: game.latestVersion },
    { label: t('lib.lastUpdated'), value: formatDate(game.updatedAt) },
    { label: t('lib.installedIn'), value: installed?.installPath ?? '', path: true },
  ];

  return (
    <article className="page game-page library-game" style={{ '--accent': accentColor(game.accent) } as CSSProperties}>
      <GameHero game={game} serverUrl={library.serverUrl} backLabel={t('nav.library')} onBack={onBack} />
      <div className="deck">
        <ActionButton game={game} library={library} actions={actions} large />
        {updatePending && (
          <button type="button" className="button ghost" onClick={() => actions.launch(game)}>
            {t('lib.playVersion', { version: installed.version })}
          </button>
        )}
        <FactRows className="figures" facts={figures} />
        <ManageMenu game={game} library={library} actions={actions} />
      </div>
      {entry && state !== 'ready' && <PlayProgress entry={entry} />}
      <div className="game-body">
        <div className="game-main">
          <PatchNotes game={game} installedVersion={installed?.version} title={t('lib.patchNotes')} />
          <AboutGame description={game.description} title={t('lib.about')} />
        </div>
        <div className="game-side">
          <section className="info">
            <h2>{t('lib.info')}</h2>
            <FactRows className="facts" facts={facts} />
          </section>
        </div>
      </div>
    </article>
  );
}

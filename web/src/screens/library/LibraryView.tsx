import { findGame } from '../../records/findGame';
import type { LibraryViewProps } from '../props';
import { FilmStrip } from './FilmStrip';
import { LibraryGamePage } from './LibraryGamePage';
import { LibraryHome } from './LibraryHome';
import { libraryGames } from './libraryLists';

/** The library: its front page, or the selected game's page over the strip of every cover. */
export function LibraryView({ library, actions, selectedId, onSelect, onBrowse }: LibraryViewProps) {
  // A website-only game is not in the library, so selecting one leaves the front page up.
  const game = selectedId === null ? undefined : findGame(library, selectedId);
  if (!game) return <LibraryHome library={library} actions={actions} onSelect={onSelect} onBrowse={onBrowse} />;
  return (
    <div className="library-view">
      <LibraryGamePage key={game.id} game={game} library={library} actions={actions} onBack={() => onSelect(null)} />
      <FilmStrip games={libraryGames(library)} library={library} selectedId={game.id} onSelect={onSelect} />
    </div>
  );
}

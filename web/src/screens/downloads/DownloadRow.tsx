import type { CSSProperties, ReactNode } from 'react';
import { CoverArt } from '../../art';
import { useTranslate } from '../../i18n';
import { heroBackground } from '../../records/heroBackground';
import type { Game } from '../../records/types';

interface DownloadRowProps {
  game: Game;
  serverUrl: string;
  onOpen(gameId: string): void;
  // Under the title: what the download does or how far it got.
  middle: ReactNode;
  // At the end: the row's buttons.
  end: ReactNode;
}

/** One game in a list of the downloads page: its picture opens it in the library. */
export function DownloadRow({ game, serverUrl, onOpen, middle, end }: DownloadRowProps) {
  const t = useTranslate();
  return (
    <li className="dl-row" style={{ '--accent': game.accent } as CSSProperties}>
      <button
        type="button"
        className="dl-row-art"
        style={{ background: heroBackground(game, serverUrl) }}
        aria-label={t('common.open', { title: game.title })}
        onClick={() => onOpen(game.id)}
      >
        {game.heroUrl === '' && <CoverArt game={game} serverUrl={serverUrl} />}
      </button>
      <div className="dl-row-main">
        <strong className="dl-row-title">{game.title}</strong>
        <div className="dl-row-middle">{middle}</div>
      </div>
      <div className="dl-row-end">{end}</div>
    </li>
  );
}

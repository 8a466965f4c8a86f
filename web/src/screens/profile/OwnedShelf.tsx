import { CoverArt } from '../../art/CoverArt';
import { useTranslate } from '../../i18n';
import type { Actions, Game } from '../../records/types';

interface OwnedShelfProps {
  games: Game[];
  admin: boolean;
  serverUrl: string;
  actions: Actions;
}

/** Every owned game as a cover; an admin owns the whole store. */
export function OwnedShelf({ games, admin, serverUrl, actions }: OwnedShelfProps) {
  const t = useTranslate();
  return (
    <section className="panel-block profile-owned" aria-labelledby="profile-owned-title">
      <h2 id="profile-owned-title">{t(admin ? 'profile.everyGame' : 'profile.yourGames')}</h2>
      <ul className="shelf">
        {games.map((game) => (
          <li key={game.id}>
            <button
              type="button"
              className="shelf-item"
              title={game.title}
              onClick={() => actions.open(game.id)}
            >
              {/* The title beside it names the button; the cover would only repeat it. */}
              <span className="shelf-cover" aria-hidden="true">
                <CoverArt game={game} serverUrl={serverUrl} />
              </span>
              <span className="shelf-title">{game.title}</span>
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}

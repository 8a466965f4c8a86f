import { Fragment } from 'react';

import { accentColor } from '../records/accent';
import type { Game } from '../records/types';
import { coverDrawing, coverFont, coverInk, coverPictureUrl } from './coverDrawing';

interface CoverArtProps {
  game: Pick<Game, 'id' | 'title' | 'accent' | 'coverUrl'>;
  serverUrl: string;
}

/** A game's cover: its picture, or a poster drawn from its id, accent and title. */
export function CoverArt({ game, serverUrl }: CoverArtProps) {
  const picture = coverPictureUrl(game.coverUrl, serverUrl);
  return (
    <div className="cover">
      {picture !== null ? (
        <img src={picture} alt="" loading="lazy" draggable={false} />
      ) : (
        <DrawnCover game={game} />
      )}
    </div>
  );
}

// The drawing as a whole is the labelled picture; its shapes and the title text inside it
// are ornaments and stay out of the accessibility tree. It is laid out left to right in every
// language: the title starts at x 22 and runs on to the right.
function DrawnCover({ game }: Pick<CoverArtProps, 'game'>) {
  const d = coverDrawing(game.id, game.title);
  const accent = accentColor(game.accent);
  return (
    <svg
      viewBox="0 0 300 400"
      preserveAspectRatio="xMidYMid slice"
      direction="ltr"
      role="img"
      aria-label={`${game.title} cover`}
    >
      <rect aria-hidden="true" width={300} height={400} fill={accent} />
      <g aria-hidden="true" transform={`rotate(${d.angle} ${d.centreX} ${d.centreY})`} fill={coverInk}>
        {d.stripes.map((stripe, i) => (
          <rect key={i} x={-200} y={stripe.y} width={700} height={12} opacity={stripe.opacity} />
        ))}
      </g>
      <circle aria-hidden="true" cx={d.centreX} cy={d.centreY} r={d.radius} fill={coverInk} />
      <circle
        aria-hidden="true"
        cx={d.centreX + d.radius * 0.28}
        cy={d.centreY - d.radius * 0.3}
        r={d.radius * 0.34}
        fill={accent}
      />
      <circle
        aria-hidden="true"
        cx={d.centreX}
        cy={d.centreY}
        r={d.radius + 22}
        fill="none"
        stroke={coverInk}
        strokeWidth={3}
        opacity={0.5}
      />
      {d.words.length > 0 && (
        <text
          aria-hidden="true"
          x={22}
          y={d.textY}
          fill={coverInk}
          fontFamily={coverFont}
          fontWeight={700}
          fontStretch="condensed"
          fontSize={d.fontSize}
        >
          {/* The space between lines keeps the words apart in the text a reader finds, so a
              button named "Open Moss Harbor" shows the name it has. */}
          {d.words.map((word, i) => (
            <Fragment key={i}>
              {i > 0 && ' '}
              <tspan x={22} dy={i === 0 ? 0 : d.lineStep}>
                {word}
              </tspan>
            </Fragment>
          ))}
        </text>
      )}
    </svg>
  );
}

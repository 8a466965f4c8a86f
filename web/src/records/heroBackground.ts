import { accentColor } from './accent';
import { addressOnServer } from './serverAddress';
import type { Game } from './types';

// Inside a double-quoted CSS string a quote or backslash would end or bend the string,
// and a raw line break makes it invalid (CSS Syntax 3, §4.3.5).
function cssString(text: string): string {
  const escaped = text.replace(/["\\\n\r\f]/g, (character) => {
    if (character === '"' || character === '\\') return `\\${character}`;
    return `\\${character.charCodeAt(0).toString(16)} `;
  });
  return `"${escaped}"`;
}

// A radial glow of the accent over a diagonal gradient into the ink colour, under the
// hero picture when the game has one.
export function heroBackground(game: Game, serverUrl: string): string {
  const accent = accentColor(game.accent);
  const gradients =
    `radial-gradient(80% 120% at 80% 30%, color-mix(in srgb, ${accent} 55%, transparent), transparent 70%), ` +
    `linear-gradient(160deg, color-mix(in srgb, ${accent} 30%, var(--ink)), var(--ink))`;
  const address = game.heroUrl === '' ? null : addressOnServer(serverUrl, game.heroUrl);
  return address === null ? gradients : `url(${cssString(address)}) center / cover no-repeat, ${gradients}`;
}

import { accentColor } from './accent';
import type { Game } from './types';

// The hero picture's address: the server address followed by the game's path, used only
// when that is an http(s) address on the server's own origin. A path such as
// "@evil.example/x.jpg" would otherwise move the picture to another host.
function heroAddress(heroUrl: string, serverUrl: string): string | null {
  if (heroUrl === '') return null;
  const address = serverUrl + heroUrl;
  try {
    const server = new URL(serverUrl);
    const hero = new URL(address);
    if (hero.protocol !== 'http:' && hero.protocol !== 'https:') return null;
    return hero.origin === server.origin ? address : null;
  } catch {
    return null;
  }
}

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
  const address = heroAddress(game.heroUrl, serverUrl);
  return address === null ? gradients : `url(${cssString(address)}) center / cover no-repeat, ${gradients}`;
}

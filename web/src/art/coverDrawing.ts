import { addressOnServer } from '../records/serverAddress';
import { coverRandom } from './coverRandom';

/** The dark drawing colour of generated covers. */
export const coverInk = '#0b1420';

export const coverFont = "Bahnschrift, 'DIN Alternate', 'Arial Narrow', sans-serif";

export interface CoverStripe {
  y: number;
  opacity: number;
}

/** Everything a generated cover needs, in the 300 × 400 frame of its view box. */
export interface CoverDrawing {
  centreX: number;
  centreY: number;
  radius: number;
  angle: number;
  stripes: CoverStripe[];
  words: string[];
  fontSize: number;
  /** Where the first line of the title sits; later lines follow `lineStep` apart. */
  textY: number;
  lineStep: number;
}

export function coverDrawing(id: string, title: string): CoverDrawing {
  const draw = coverRandom(id);
  const centreX = 60 + draw() * 180;
  const centreY = 90 + draw() * 110;
  const radius = 70 + draw() * 60;
  const angle = -35 + draw() * 70;
  const stripeCount = 3 + Math.floor(draw() * 3);

  const stripes: CoverStripe[] = [];
  for (let i = 0; i < stripeCount; i += 1) {
    stripes.push({ y: centreY + radius * 0.35 + i * 26, opacity: 0.85 - i * 0.14 });
  }

  const trimmed = title.trim();
  const words = trimmed === '' ? [] : trimmed.split(/\s+/).slice(0, 3);
  const longest = words.reduce((most, word) => Math.max(most, word.length), 0);
  const fontSize = Math.min(64, Math.floor(430 / Math.max(longest, 4)));
  const lineStep = fontSize * 0.92;
  const textY = 376 - (words.length - 1) * lineStep;

  return { centreX, centreY, radius, angle, stripes, words, fontSize, textY, lineStep };
}

/** A cover picture's address: absolute web addresses as they are, paths on the API server;
 *  null for a path that would leave the server, which then gets the drawn cover. */
export function coverPictureUrl(coverUrl: string, serverUrl: string): string | null {
  if (coverUrl === '') return null;
  return /^https?:\/\//i.test(coverUrl) ? coverUrl : addressOnServer(serverUrl, coverUrl);
}

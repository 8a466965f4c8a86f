// The fir trees of the winter hills: outlines written as SVG path text, one path a row.

const one = (value: number) => value.toFixed(1);

/** One fir: apex, four tiers of branches down the right side, the trunk, and back up the left. */
export function firOutline(x: number, base: number, height: number): string {
  const tiers = [1, 2, 3, 4].map((i) => {
    const outer = 0.062 * height * i + 0.02 * height;
    return {
      y: base - height + 0.23 * height * i,
      outer,
      inner: i < 4 ? outer / 2 : 0.025 * height,
      notch: base - height + 0.23 * height * i - 0.012 * height,
    };
  });
  const trunk = 0.025 * height;
  const points: [number, number][] = [[x, base - height]];
  for (const tier of tiers) points.push([x + tier.outer, tier.y], [x + tier.inner, tier.notch]);
  points.push([x + trunk, base + 6], [x - trunk, base + 6]);
  for (const tier of [...tiers].reverse()) points.push([x - tier.inner, tier.notch], [x - tier.outer, tier.y]);
  return points.map(([px, py], i) => `${i === 0 ? 'M' : 'L'}${one(px)} ${one(py)}`).join('') + 'Z';
}

export interface Fir {
  x: number;
  base: number;
  height: number;
}

export interface FirRowSpec {
  seed: number;
  base: number;
  step: number;
  lowest: number;
  highest: number;
  /** No fir stands closer than this to the middle of the 1,600 wide picture. */
  clearing?: number;
}

/** Park–Miller: the same seed gives the same row in every run. */
function parkMiller(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 16807) % 2147483647;
    return state / 2147483647;
  };
}

// The draws come in a fixed order (height, then base only for a fir that stands, then the
// gap), so changing that order would move every tree after the change.
export function firRow({ seed, base, step, lowest, highest, clearing = 0 }: FirRowSpec): Fir[] {
  const draw = parkMiller(seed);
  draw();
  const firs: Fir[] = [];
  for (let x = 0; x < 1600; ) {
    const height = lowest + draw() * (highest - lowest);
    if (Math.abs(x - 800) >= clearing) firs.push({ x, base: base + draw() * 10, height });
    x += step * (0.6 + draw() * 0.8);
  }
  return firs;
}

export function firRowPath(spec: FirRowSpec): string {
  return firRow(spec)
    .map((fir) => firOutline(fir.x, fir.base, fir.height))
    .join('');
}

export const farFirs: FirRowSpec = { seed: 1101, base: 204, step: 34, lowest: 46, highest: 86 };
export const midFirs: FirRowSpec = { seed: 2903, base: 232, step: 58, lowest: 70, highest: 130 };
export const nearFirs: FirRowSpec = { seed: 4707, base: 260, step: 84, lowest: 110, highest: 190, clearing: 330 };

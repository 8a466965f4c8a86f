// The falling snow as plain numbers: sizes in CSS pixels, movement per animation frame.

export interface Flake {
  x: number;
  y: number;
  r: number;
  vy: number;
  sway: number;
  swaySpeed: number;
  a: number;
}

export const maxFlakes = 140;

/** One flake per 11,000 square CSS pixels, at most 140. */
export function flakeCount(width: number, height: number): number {
  return Math.round(Math.min(maxFlakes, (width * height) / 11000));
}

/** One draw sets size, fall speed and brightness together, so big flakes fall faster and
 *  shine more. `anywhere` scatters it over the field; otherwise it enters at the top. */
export function newFlake(width: number, height: number, random: () => number, anywhere: boolean): Flake {
  const g = random();
  return {
    x: random() * width,
    y: anywhere ? random() * height : -10,
    r: 0.7 + g * 2.3,
    vy: 0.3 + g * 0.95,
    sway: random() * Math.PI * 2,
    swaySpeed: 0.008 + random() * 0.02,
    a: 0.3 + g * 0.55,
  };
}

export class SnowField {
  width = 0;
  height = 0;
  flakes: Flake[] = [];
  wind = 0;
  targetWind = 0;

  constructor(private readonly random: () => number = Math.random) {}

  resize(width: number, height: number): void {
    this.width = width;
    this.height = height;
    const count = flakeCount(width, height);
    while (this.flakes.length < count) this.flakes.push(newFlake(width, height, this.random, true));
    this.flakes.length = count;
  }

  /** The snow drifts toward the side of the window the pointer is on. */
  pointerAt(x: number): void {
    this.targetWind = (x / (this.width || 1) - 0.5) * 1.1;
  }

  /** Moves every flake one frame on. */
  step(): void {
    const { width, height } = this;
    this.wind += (this.targetWind - this.wind) * 0.02;
    for (let i = 0; i < this.flakes.length; i += 1) {
      let flake = this.flakes[i]!;
      flake.sway += flake.swaySpeed;
      flake.y += flake.vy;
      flake.x += Math.sin(flake.sway) * 0.45 + this.wind * flake.vy;
      if (flake.y > height + 10) {
        flake = newFlake(width, height, this.random, false);
        this.flakes[i] = flake;
      }
      if (flake.x > width + 10) flake.x = -10;
      else if (flake.x < -10) flake.x = width + 10;
    }
  }
}

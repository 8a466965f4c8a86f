import { describe, expect, it } from 'vitest';
import { flakeCount, newFlake, SnowField } from './snowField';

// Hands out the given numbers in turn, then repeats the last.
function sequence(...values: number[]): () => number {
  let i = 0;
  return () => values[Math.min(i++, values.length - 1)]!;
}

describe('flakeCount', () => {
  it.each([
    { width: 1280, height: 800, count: 93, reason: 'the launcher window: 93.09 rounds down' },
    { width: 1920, height: 1080, count: 140, reason: 'a full-HD window is capped at 140' },
    { width: 1100, height: 5, count: 1, reason: '0.5 rounds up' },
    { width: 1000, height: 5, count: 0, reason: 'below half a flake none' },
    { width: 0, height: 800, count: 0, reason: 'a canvas not laid out yet' },
  ])('$reason', ({ width, height, count }) => {
    expect(flakeCount(width, height)).toBe(count);
  });
});

describe('newFlake', () => {
  it('lets one draw set size, speed and brightness, in the order g, x, y, sway, swaySpeed', () => {
    const flake = newFlake(200, 100, sequence(1 / 2, 1 / 4, 3 / 4, 1 / 8, 1 / 2), true);
    expect(flake).toEqual({
      r: 0.7 + 0.5 * 2.3,
      vy: 0.3 + 0.5 * 0.95,
      a: 0.3 + 0.5 * 0.55,
      x: 50,
      y: 75,
      sway: Math.PI / 4,
      swaySpeed: 0.008 + 0.5 * 0.02,
    });
  });

  it('enters at the top without a draw for y', () => {
    const flake = newFlake(200, 100, sequence(0, 1 / 4, 1 / 2, 1 / 2), false);
    expect([flake.x, flake.y, flake.sway, flake.swaySpeed]).toEqual([50, -10, Math.PI, 0.008 + 0.5 * 0.02]);
  });
});

describe('SnowField', () => {
  it('grows and shrinks its flakes with the size, keeping the first ones', () => {
    const field = new SnowField(sequence(0.5));
    field.resize(1920, 1080);
    expect(field.flakes).toHaveLength(140);
    const first = field.flakes[0];
    field.resize(1280, 800);
    expect(field.flakes).toHaveLength(93);
    expect(field.flakes[0]).toBe(first);
  });

  it.each([
    { flake: { x: 50, y: 99.5, vy: 0.5 }, expect: { y: 100 }, reason: 'at height + 10 it still falls on' },
    { flake: { x: 50, y: 100, vy: 0.5 }, expect: { y: -10 }, reason: 'below height + 10 it enters again at the top' },
    { flake: { x: 110.5, y: 0, vy: 0 }, expect: { x: -10 }, reason: 'right of width + 10 it wraps to −10' },
    { flake: { x: -10.5, y: 0, vy: 0 }, expect: { x: 110 }, reason: 'left of −10 it wraps to width + 10' },
  ])('$reason', ({ flake, expect: expected }) => {
    const field = new SnowField(sequence(0.5));
    field.resize(100, 90);
    // No sway and no wind: only the fall and the edge rules move it.
    field.flakes = [{ ...flake, r: 1, sway: 0, swaySpeed: 0, a: 1 }];
    field.step();
    expect(field.flakes[0]).toMatchObject(expected);
  });

  it('moves with fall, sway and a wind that eases toward the pointer side', () => {
    const field = new SnowField(sequence(0.5));
    field.resize(100, 100);
    field.flakes = [{ x: 50, y: 10, r: 1, vy: 2, sway: 0, swaySpeed: Math.PI / 2, a: 1 }];
    field.pointerAt(100);
    expect(field.targetWind).toBeCloseTo(0.55, 12);
    field.step();
    expect(field.wind).toBeCloseTo(0.011, 12);
    expect(field.flakes[0]!.y).toBe(12);
    expect(field.flakes[0]!.x).toBeCloseTo(50 + 0.45 + 0.011 * 2, 12);
  });

  it('takes the width as 1 for the wind while the field has none', () => {
    const field = new SnowField();
    field.pointerAt(0.75);
    expect(field.targetWind).toBeCloseTo(0.275, 12);
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RecordingContext } from '../test/canvasShim';
import { animateSnow } from './snowAnimation';
import { SnowField } from './snowField';

// The same numbers every time, so two fields built from it place their flakes alike.
function seeded(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

let paintMs = 0;

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(HTMLCanvasElement.prototype, 'clientWidth', 'get').mockReturnValue(1280);
  vi.spyOn(HTMLCanvasElement.prototype, 'clientHeight', 'get').mockReturnValue(800);
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  paintMs = 0;
});

// The loop reads its clock when a frame begins and once the frame is painted: every frame
// takes `paintMs` to paint, and that time has passed for every later reading.
function paintingClock(): () => number {
  let readings = 0;
  let painting = 0;
  return () => {
    if (readings++ % 2 === 1) painting += paintMs;
    return Date.now() + painting;
  };
}

function running(seed = 7) {
  const canvas = document.createElement('canvas');
  const snow = animateSnow(canvas, seeded(seed), paintingClock());
  const context = canvas.getContext('2d') as unknown as RecordingContext;
  const arcs = () => context.calls.filter((c) => c.name === 'arc');
  snow.start();
  return { snow, context, arcs };
}

// The times from the start of each of the next `count` frames to the next, in milliseconds.
// A paint here takes no time on the timers' clock, so each frame's paint is added back.
function frameIntervals(arcs: () => unknown[], count: number): number[] {
  const times: number[] = [];
  while (times.length < count) {
    const drawn = arcs().length;
    vi.advanceTimersToNextTimer();
    if (arcs().length !== drawn) times.push(Date.now());
  }
  return times.slice(1).map((time, i) => time - times[i]! + paintMs);
}

describe('animateSnow', () => {
  it.each([
    { paint: 0, gaps: [64, 64, 64], steps: 13, why: 'a cheap paint still draws 15 frames a second, the flakes taking the display frames between' },
    { paint: 6, gaps: [54, 54, 54], steps: 10, why: 'a short paint adds no rest beyond the frame rate' },
    { paint: 40, gaps: [120, 120], steps: 15, why: 'a 40 ms paint rests 80 ms, and the flakes catch up the frames skipped' },
    { paint: 300, gaps: [492], steps: 11, why: 'a stall rests at most 200 ms and catches up at most 10 frames' },
    { paint: 60_000, gaps: [60_192, 60_192], steps: 21, why: 'a minute-long stall on every frame still rests only 200 ms' },
  ])('$why', ({ paint, gaps, steps }) => {
    paintMs = paint;
    const { arcs } = running();
    expect(frameIntervals(arcs, gaps.length + 1)).toEqual(gaps);

    const field = new SnowField(seeded(7));
    field.resize(1280, 800);
    for (let i = 0; i < steps; i += 1) field.step();
    const last = arcs().slice(-field.flakes.length).map((c) => c.args.slice(0, 2));
    expect(last).toEqual(field.flakes.map((f) => [f.x, f.y]));
  });

  it('cancels a rest when stopped, clears the canvas, and starts afresh', () => {
    paintMs = 40;
    const { snow, context, arcs } = running();
    frameIntervals(arcs, 1);
    vi.advanceTimersByTime(50);
    snow.stop();
    expect(vi.getTimerCount()).toBe(0);
    expect(snow.running).toBe(false);
    expect(context.calls.at(-1)!.name).toBe('clearRect');

    paintMs = 0;
    snow.start();
    expect(frameIntervals(arcs, 3)).toEqual([64, 64]);
  });
});

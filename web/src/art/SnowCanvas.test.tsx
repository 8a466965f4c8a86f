import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RecordingContext } from '../test/canvasShim';
import { cleanup, render } from '../test/render';
import { SnowCanvas } from './SnowCanvas';
import { frameRate } from './snowAnimation';

const flags = vi.hoisted(() => ({ season: true, reducedMotion: false }));
vi.mock('./season', async (original) => ({
  ...(await original<typeof import('./season')>()),
  get festiveSeason() {
    return flags.season;
  },
}));
vi.mock('./reducedMotion', async (original) => ({
  ...(await original<typeof import('./reducedMotion')>()),
  get reducedMotion() {
    return flags.reducedMotion;
  },
}));

let hidden = false;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame', 'Date', 'performance'] });
  vi.spyOn(HTMLCanvasElement.prototype, 'clientWidth', 'get').mockReturnValue(1280);
  vi.spyOn(HTMLCanvasElement.prototype, 'clientHeight', 'get').mockReturnValue(800);
  vi.spyOn(document, 'hidden', 'get').mockImplementation(() => hidden);
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
  localStorage.clear();
  flags.season = true;
  flags.reducedMotion = false;
  hidden = false;
});

const canvases = () => [...document.querySelectorAll<HTMLCanvasElement>('canvas.xmas-snow')];
const contextOf = (canvas: HTMLCanvasElement) => canvas.getContext('2d') as unknown as RecordingContext;
const discsDrawn = (canvas: HTMLCanvasElement) => contextOf(canvas).calls.filter((c) => c.name === 'arc').length;
const frame = () => act(() => vi.advanceTimersByTime(16));
// From one drawn frame to the next, at the snow's frame rate.
const snowFrame = () => act(() => vi.advanceTimersByTime(1000 / frameRate));

function setVisibility(isHidden: boolean) {
  hidden = isHidden;
  act(() => void document.dispatchEvent(new Event('visibilitychange')));
}

describe('SnowCanvas', () => {
  it('fills a 1280 × 800 window with 93 flakes per frame, at a pixel ratio of at most 2', () => {
    vi.spyOn(window, 'devicePixelRatio', 'get').mockReturnValue(3);
    render(<SnowCanvas />);
    const [canvas] = canvases();
    expect(canvas!.getAttribute('aria-hidden')).toBe('true');
    expect([canvas!.width, canvas!.height]).toEqual([2560, 1600]);
    expect(contextOf(canvas!).calls[0]).toEqual({ name: 'setTransform', args: [2, 0, 0, 2, 0, 0] });
    frame();
    expect(discsDrawn(canvas!)).toBe(93);
    snowFrame();
    expect(discsDrawn(canvas!)).toBe(186);
  });

  it('stops drawing while the page is hidden and starts again when it is shown', () => {
    render(<SnowCanvas />);
    const [canvas] = canvases();
    frame();
    setVisibility(true);
    const drawn = discsDrawn(canvas!);
    expect(contextOf(canvas!).calls.at(-1)!.name).toBe('clearRect');
    act(() => vi.advanceTimersByTime(1000));
    expect(discsDrawn(canvas!)).toBe(drawn);
    setVisibility(false);
    frame();
    expect(discsDrawn(canvas!)).toBe(drawn + 93);
  });

  it('fits a resized window while running and leaves no frame or listener when taken down', () => {
    const { unmount } = render(<SnowCanvas />);
    const [canvas] = canvases();
    vi.spyOn(HTMLCanvasElement.prototype, 'clientWidth', 'get').mockReturnValue(1920);
    vi.spyOn(HTMLCanvasElement.prototype, 'clientHeight', 'get').mockReturnValue(1080);
    act(() => void window.dispatchEvent(new Event('resize')));
    const before = discsDrawn(canvas!);
    frame();
    expect(discsDrawn(canvas!) - before).toBe(140);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
    setVisibility(true);
    setVisibility(false);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('draws nothing on a canvas without a 2D context', () => {
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
    render(<SnowCanvas />);
    expect(canvases()).toHaveLength(1);
    expect(vi.getTimerCount()).toBe(0);
  });
});

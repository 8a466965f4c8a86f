import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render } from '../test/render';
import { SnowCanvas } from './SnowCanvas';
import { snowKey } from './snowPreference';
import { SnowSwitch } from './SnowSwitch';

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

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(HTMLCanvasElement.prototype, 'clientWidth', 'get').mockReturnValue(1280);
  vi.spyOn(HTMLCanvasElement.prototype, 'clientHeight', 'get').mockReturnValue(800);
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
  localStorage.clear();
  flags.season = true;
  flags.reducedMotion = false;
});

const canvases = () => [...document.querySelectorAll<HTMLCanvasElement>('canvas.xmas-snow')];
const toggle = () => document.querySelector<HTMLButtonElement>('button.snow-toggle');

describe('the snow switch', () => {
  it('turns the snow off in every mounted canvas at once and keeps it off after a restart', () => {
    render(<SnowCanvas />);
    render(<SnowCanvas />);
    render(<SnowSwitch />);
    const button = toggle()!;
    expect([button.getAttribute('aria-pressed'), button.title, button.textContent]).toEqual(['true', 'Turn snow off', 'Snow on']);
    expect(button.querySelector('svg')!.getAttribute('aria-hidden')).toBe('true');
    expect(canvases()).toHaveLength(2);

    act(() => button.click());
    expect(canvases()).toHaveLength(0);
    expect([button.getAttribute('aria-pressed'), button.title, button.textContent]).toEqual(['false', 'Turn snow on', 'Snow off']);
    expect(localStorage.getItem(snowKey)).toBe('off');

    cleanup();
    render(<SnowCanvas />);
    expect(canvases()).toHaveLength(0);
    render(<SnowSwitch />);
    act(() => toggle()!.click());
    expect(canvases()).toHaveLength(1);
    expect(localStorage.getItem(snowKey)).toBe('on');
  });

  it.each([
    { stored: null, snow: true, reason: 'nothing stored means on' },
    { stored: 'off', snow: false, reason: 'a stored "off" means off' },
    { stored: 'OFF', snow: true, reason: 'any other value means on' },
  ])('$reason', ({ stored, snow }) => {
    if (stored !== null) localStorage.setItem(snowKey, stored);
    render(<SnowCanvas />);
    expect(canvases()).toHaveLength(snow ? 1 : 0);
  });

  it('still switches for this run when storage cannot be used', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('denied', 'QuotaExceededError');
    });
    render(<SnowCanvas />);
    render(<SnowSwitch />);
    expect(canvases()).toHaveLength(1);
    act(() => toggle()!.click());
    expect(canvases()).toHaveLength(0);
    expect(toggle()!.getAttribute('aria-pressed')).toBe('false');
  });

  it('keeps the snow off and the switch away under reduced motion, whatever is stored or announced', () => {
    flags.reducedMotion = true;
    localStorage.setItem(snowKey, 'on');
    render(<SnowCanvas />);
    render(<SnowSwitch />);
    expect(canvases()).toHaveLength(0);
    expect(toggle()).toBeNull();
    act(() => void window.dispatchEvent(new CustomEvent('qm-snow', { detail: true })));
    expect(canvases()).toHaveLength(0);
  });

  it('shows neither snow nor switch out of season', () => {
    flags.season = false;
    render(<SnowCanvas />);
    render(<SnowSwitch />);
    expect(canvases()).toHaveLength(0);
    expect(toggle()).toBeNull();
  });
});

import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BackendContext } from '../../state/useBackend';
import { fakeBackend, type FakeBackend } from '../../test/fakeBackend';
import { cleanup, render } from '../../test/render';
import { season } from '../../test/seasonSwitch';
import type { SplashStep } from '../props';
import { SplashScreen } from './SplashScreen';

vi.mock('../../art/season', async (original) => (await import('../../test/seasonSwitch')).switchedSeason(original));

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  season.on = false;
});

const labels = ['Waking up', 'Account', 'Store', 'Updates'];
const stepsDone = (count: number): SplashStep[] => labels.map((label, i) => ({ label, done: i < count }));

interface Shown {
  backend: FakeBackend;
  onDone: ReturnType<typeof vi.fn>;
  now: number;
  // Runs the clock on to `ms` after the first render.
  at(ms: number): void;
  restep(steps: SplashStep[]): void;
  unmount(): void;
  classes(): string;
  pct(): string;
  text(): string;
  mark(): 'check' | 'spinner' | 'none';
}

function show(steps: SplashStep[]): Shown {
  const backend = fakeBackend({ serverUrl: 'https://api.test', installDir: '/games', autoUpdate: false });
  const onDone = vi.fn();
  const node = (s: SplashStep[]) => (
    <BackendContext value={backend}>
      <SplashScreen steps={s} readyText="All set" onDone={onDone} />
    </BackendContext>
  );
  const { container, rerender, unmount } = render(node(steps));
  const splash = () => container.querySelector('.splash')!;
  const shown: Shown = {
    backend,
    onDone,
    now: 0,
    at(ms) {
      act(() => vi.advanceTimersByTime(ms - shown.now));
      shown.now = ms;
    },
    restep: (next) => rerender(node(next)),
    unmount,
    classes: () => splash().className,
    pct: () => splash().querySelector('.splash-pct')!.textContent!,
    text: () => splash().querySelector('.splash-step')!.textContent!,
    mark: () =>
      splash().querySelector('.splash-step .splash-check') ? 'check' : splash().querySelector('.splash-step .splash-spinner') ? 'spinner' : 'none',
  };
  return shown;
}

const percent = (text: string) => Number(text.replace('%', ''));

describe('SplashScreen', () => {
  it('with every step done at once follows the 2.8 s ramp, finishes at the first frame from 2.8 s, leaves 280 ms later and is done 700 ms after', () => {
    const splash = show(stepsDone(4));
    expect([splash.pct(), splash.text(), splash.mark()]).toEqual(['0%', 'Updates', 'spinner']);
    let before = 0;
    for (const ms of [400, 800, 1200, 1600, 2000, 2400, 2784]) {
      splash.at(ms);
      const now = percent(splash.pct());
      expect(now).toBeGreaterThan(before);
      expect(now).toBeLessThanOrEqual((ms / 2800) * 100);
      before = now;
    }
    // The frame before 2.8 s: not there yet.
    expect([splash.classes(), splash.text(), splash.mark()]).toEqual(['splash', 'Updates', 'spinner']);

    splash.at(2800);
    expect([splash.classes(), splash.pct(), splash.text(), splash.mark()]).toEqual(['splash complete', '100%', 'All set', 'check']);
    splash.at(3079);
    expect(splash.classes()).toBe('splash complete');
    splash.at(3080);
    expect(splash.classes()).toBe('splash leaving complete');
    splash.at(3779);
    expect(splash.onDone).not.toHaveBeenCalled();
    splash.at(3780);
    expect(splash.onDone).toHaveBeenCalledTimes(1);
    splash.at(20_000);
    expect(splash.onDone).toHaveBeenCalledTimes(1);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('with no steps counts them as all done', () => {
    const splash = show([]);
    splash.at(1400);
    expect(splash.pct()).not.toBe('NaN%');
    expect(percent(splash.pct())).toBeGreaterThan(0);
    splash.at(2800);
    expect([splash.classes(), splash.pct(), splash.text(), splash.mark()]).toEqual(['splash complete', '100%', 'All set', 'check']);
    splash.at(3780);
    expect(splash.onDone).toHaveBeenCalledTimes(1);
  });

  it('with two steps of four done settles at 50% and waits; at 9 s it ends regardless', () => {
    const splash = show(stepsDone(2));
    splash.at(6000);
    expect([splash.pct(), splash.text()]).toEqual(['50%', 'Store']);
    splash.at(8992);
    expect([splash.classes(), splash.pct()]).toEqual(['splash', '50%']);
    // The first frame from 9 s: full, but the step it stopped at still shows through the pause.
    splash.at(9008);
    expect([splash.classes(), splash.pct(), splash.text(), splash.mark()]).toEqual(['splash', '100%', 'Store', 'spinner']);
    splash.at(9288);
    expect([splash.classes(), splash.text()]).toEqual(['splash leaving', 'All set']);
    splash.at(9988);
    expect(splash.onDone).toHaveBeenCalledTimes(1);
  });

  it('with every step done at 5 s finishes at the first frame from then on', () => {
    const splash = show(stepsDone(0));
    splash.at(5000);
    expect([splash.pct(), splash.text()]).toEqual(['0%', 'Waking up']);
    splash.restep(stepsDone(4));
    splash.at(5007);
    expect(splash.pct()).toBe('0%');
    splash.at(5008);
    expect([splash.classes(), splash.pct(), splash.text()]).toEqual(['splash complete', '100%', 'All set']);
    splash.at(5008 + 280 + 700);
    expect(splash.onDone).toHaveBeenCalledTimes(1);
  });

  it('taken down while finishing never calls onDone and leaves no frame or timer', () => {
    const splash = show(stepsDone(4));
    splash.at(2900);
    expect(splash.classes()).toBe('splash complete');
    splash.unmount();
    expect(vi.getTimerCount()).toBe(0);
    act(() => vi.advanceTimersByTime(5000));
    expect(splash.onDone).not.toHaveBeenCalled();
  });

  it('taken down while showing leaves no frame behind', () => {
    const splash = show(stepsDone(1));
    splash.at(1000);
    splash.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('closes the window at any moment', () => {
    const splash = show(stepsDone(4));
    const close = () => act(() => (document.querySelector('.splash-close') as HTMLButtonElement).click());
    close();
    splash.at(2800);
    close();
    splash.at(3300);
    expect(splash.classes()).toContain('leaving');
    close();
    expect(splash.backend.log).toEqual(['close', 'close', 'close']);
    const button = document.querySelector('.splash-close')!;
    expect(button.getAttribute('aria-label')).toBe('Close');
  });

  it('spells the word in letters, the first five light, each with its place; only the root and the centre move the window', () => {
    show(stepsDone(0));
    const word = document.querySelector('.splash-word')!;
    expect(word.tagName).toBe('H1');
    expect(word.getAttribute('aria-label')).toBe('Quillmarsh');
    const letters = [...word.children] as HTMLElement[];
    expect(letters.map((l) => [l.textContent, l.className, l.style.getPropertyValue('--i'), l.getAttribute('aria-hidden')])).toEqual(
      [...'QUILLMARSH'].map((letter, i) => [letter, i < 5 ? 'thin' : '', String(i), 'true']),
    );
    const splash = document.querySelector('.splash')!;
    expect([splash.getAttribute('role'), splash.getAttribute('aria-live')]).toEqual(['status', 'polite']);
    expect([...document.querySelectorAll('[data-drag-region]')].map((el) => el.className)).toEqual(['splash', 'splash-center']);
    expect(document.querySelector('.splash-emblem')!.getAttribute('aria-hidden')).toBe('true');
    expect(document.querySelector('.emblem-plate > svg.splash-logo')).not.toBeNull();
  });

  it.each([
    { festive: false, subtitle: 'Game Launcher', snow: 0 },
    { festive: true, subtitle: 'Happy holidays', snow: 1 },
  ])('festive season $festive: subtitle $subtitle', ({ festive, subtitle, snow }) => {
    season.on = festive;
    show(stepsDone(0));
    const sub = document.querySelector('.splash-sub')!;
    expect([sub.textContent, sub.querySelectorAll('i').length]).toEqual([subtitle, 2]);
    expect(document.querySelectorAll('.splash canvas.xmas-snow')).toHaveLength(snow);
  });
});

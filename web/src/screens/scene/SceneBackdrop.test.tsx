import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render } from '../../test/render';
import { season } from '../../test/seasonSwitch';
import { SceneBackdrop } from './SceneBackdrop';

vi.mock('../../art/season', async (original) => (await import('../../test/seasonSwitch')).switchedSeason(original));

afterEach(() => {
  cleanup();
  season.on = false;
});

const layers = (scene: Element) => [...scene.children].map((child) => child.className);

describe('SceneBackdrop', () => {
  it('draws its layers in order, hidden from assistive technology, with no art or accent of its own', () => {
    const scene = render(<SceneBackdrop />).container.querySelector('.scene') as HTMLElement;
    expect(scene.getAttribute('aria-hidden')).toBe('true');
    expect(scene.getAttribute('style')).toBeNull();
    expect(layers(scene)).toEqual(['scene-aurora', 'scene-beams', 'scene-floor', 'scene-dust', 'scene-grain', 'scene-vignette']);
    expect(scene.querySelectorAll('.scene-aurora > span')).toHaveLength(3);
    expect(scene.querySelector('.scene-floor > .scene-grid')).not.toBeNull();
  });

  it("puts a game's picture first and its accent on the glow; the hills stand behind the dust in season", () => {
    season.on = true;
    const scene = render(<SceneBackdrop art="url(https://api.test/hero.jpg)" accent="#ff8800" />).container
      .querySelector('.scene') as HTMLElement;
    expect(layers(scene)).toEqual([
      'scene-art',
      'scene-aurora',
      'scene-beams',
      'scene-floor',
      'winter',
      'scene-dust',
      'scene-grain',
      'scene-vignette',
    ]);
    expect((scene.firstElementChild as HTMLElement).style.background).toBe('url("https://api.test/hero.jpg")');
    expect(scene.style.getPropertyValue('--scene-accent')).toBe('#ff8800');
  });
});

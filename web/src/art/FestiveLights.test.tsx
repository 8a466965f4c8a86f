import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render } from '../test/render';
import { FestiveLights, lightPosition } from './FestiveLights';

const season = vi.hoisted(() => ({ on: true }));
vi.mock('./season', async (original) => ({
  ...(await original<typeof import('./season')>()),
  get festiveSeason() {
    return season.on;
  },
}));

afterEach(() => {
  cleanup();
  season.on = true;
});

describe('FestiveLights', () => {
  it('hangs the garland through tops 7.25, 13.25, 13.25, 7.25 every 120 px', () => {
    expect([0, 1, 2, 3, 4].map(lightPosition)).toEqual([
      { left: 15, top: 7.25 },
      { left: 45, top: 13.25 },
      { left: 75, top: 13.25 },
      { left: 105, top: 7.25 },
      { left: 135, top: 7.25 },
    ]);
  });

  it('draws 100 lights hidden from assistive technology, and nothing out of season', () => {
    const { container } = render(<FestiveLights />);
    const garland = container.querySelector('.xmas-lights')!;
    expect(garland.getAttribute('aria-hidden')).toBe('true');
    expect(garland.children).toHaveLength(100);
    const last = garland.children[99] as HTMLElement;
    expect([last.style.left, last.style.top]).toEqual(['2985px', '7.25px']);

    cleanup();
    season.on = false;
    expect(render(<FestiveLights />).container.innerHTML).toBe('');
  });
});

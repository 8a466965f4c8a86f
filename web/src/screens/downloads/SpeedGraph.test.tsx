import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render } from '../../test/render';
import { SpeedGraph } from './SpeedGraph';

afterEach(cleanup);

function draw(samples: number[]) {
  const svg = render(<SpeedGraph samples={samples} />).container.querySelector('svg.speed-graph')!;
  return {
    svg,
    grid: [...svg.querySelectorAll('line.grid')].map((line) => line.getAttribute('y1')),
    area: svg.querySelector('path.area')?.getAttribute('d') ?? null,
    line: svg.querySelector('path.line')?.getAttribute('d') ?? null,
  };
}

describe('SpeedGraph', () => {
  it.each([[[]], [[500]]])('with %j draws only its grid, stretched and hidden from assistive technology', (samples) => {
    const { svg, grid, area, line } = draw(samples);
    expect([svg.getAttribute('viewBox'), svg.getAttribute('preserveAspectRatio'), svg.getAttribute('aria-hidden')]).toEqual([
      '0 0 300 90',
      'none',
      'true',
    ]);
    expect(grid).toEqual(['22.5', '45', '67.5']);
    expect([area, line]).toEqual([null, null]);
  });

  it('puts two samples in the last two slots, the highest at the top', () => {
    // Slot 58 is 58 · 300 / 59 = 294.915… across; 100 of a 400 peak is 88 − 20 high.
    const { area, line } = draw([100, 400]);
    expect(line).toBe('M294.9,68.0 L300.0,8.0');
    expect(area).toBe('M294.9,90 L294.9,68.0 L300.0,8.0 L300,90 Z');
  });

  it('of 90 samples draws the newest 60, scaled to the peak of all 90', () => {
    // The peak, 1000, lies among the 30 that are not drawn; the drawn ones climb 0 to 590.
    const samples = [...Array.from({ length: 30 }, (_, i) => (i === 4 ? 1000 : 0)), ...Array.from({ length: 60 }, (_, i) => i * 10)];
    const points = draw(samples).line!.slice(1).split(' L');
    expect(points).toHaveLength(60);
    expect([points[0], points[1], points[59]]).toEqual(['0.0,88.0', '5.1,87.2', '300.0,40.8']);
  });

  it('counts a history of nothing but zeros against a scale of 1', () => {
    expect(draw([0, 0]).line).toBe('M294.9,88.0 L300.0,88.0');
  });
});

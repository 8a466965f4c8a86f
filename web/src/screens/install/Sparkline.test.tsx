import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render } from '../../test/render';
import { Sparkline } from './Sparkline';

afterEach(cleanup);

function draw(values: number[]) {
  const svg = render(<Sparkline values={values} />).container.querySelector('svg')!;
  const d = (name: string) => svg.querySelector(`.${name}`)?.getAttribute('d') ?? null;
  return { svg, className: svg.getAttribute('class'), area: d('sparkline-area'), line: d('sparkline-line') };
}

describe('Sparkline', () => {
  it.each([{ values: [] }, { values: [5_000_000] }])('with $values.length values draws only the flat idle line', ({ values }) => {
    expect(draw(values)).toMatchObject({ className: 'sparkline idle', area: null, line: 'M0 33H160' });
  });

  it.each([
    { values: [0, 10], line: 'M0 32L160 4' },
    // The scale is at least 1, so tiny speeds stay low.
    { values: [0, 0.5], line: 'M0 32L160 18' },
    { values: [3, 1, 2], line: 'M0 4L80 22.7L160 13.3' },
  ])('joins $values under the area down to the base', ({ values, line }) => {
    const drawn = draw(values);
    expect(drawn).toMatchObject({ className: 'sparkline', line });
    expect(drawn.area).toBe(`M0 34L${line.slice(1)}L160 34Z`);
  });

  it('draws all 90 samples across the whole width, stretched to its box and hidden from assistive technology', () => {
    const values = Array.from({ length: 90 }, (_, i) => (i % 2 === 0 ? 100 : 50));
    const { svg, line } = draw(values);
    const points = line!.slice(1).split('L');
    expect(points).toHaveLength(90);
    expect([points[0], points[1], points[89]]).toEqual(['0 4', '1.8 18', '160 18']);
    expect([svg.getAttribute('viewBox'), svg.getAttribute('preserveAspectRatio'), svg.getAttribute('aria-hidden')]).toEqual(['0 0 160 34', 'none', 'true']);
  });
});

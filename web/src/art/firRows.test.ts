import { describe, expect, it } from 'vitest';
import { farFirs, firOutline, firRow, firRowPath, midFirs, nearFirs } from './firRows';

describe('fir rows', () => {
  it.each([
    { name: 'far', spec: farFirs, count: 49 },
    { name: 'middle', spec: midFirs, count: 28 },
    { name: 'near', spec: nearFirs, count: 12 },
  ])('the $name row holds $count firs inside the picture', ({ spec, count }) => {
    const firs = firRow(spec);
    expect(firs).toHaveLength(count);
    for (const fir of firs) {
      expect(fir.x).toBeLessThan(1600);
      expect(fir.height).toBeGreaterThanOrEqual(spec.lowest);
      expect(fir.height).toBeLessThan(spec.highest);
      expect(fir.base).toBeGreaterThanOrEqual(spec.base);
      expect(fir.base).toBeLessThan(spec.base + 10);
    }
  });

  it('leaves the middle of the near row clear between x 470 and 1130', () => {
    const xs = firRow(nearFirs).map((fir) => fir.x);
    expect(xs.filter((x) => x > 470 && x < 1130)).toEqual([]);
    // Skipped firs make no base draw: the trees after the clearing depend on it.
    expect(xs.filter((x) => x >= 1130).length).toBeGreaterThan(0);
  });

  it('stands the first far fir at x 0, base 213.2, height 78.9, apex (0.0, 134.3)', () => {
    const [first] = firRow(farFirs);
    expect(first!.x).toBe(0);
    expect(first!.base.toFixed(1)).toBe('213.2');
    expect(first!.height.toFixed(1)).toBe('78.9');
    expect(firRowPath(farFirs).startsWith('M0.0 134.3L')).toBe(true);
  });
});

describe('firOutline', () => {
  it('runs from the apex down the right, round the trunk and up the left, one decimal each', () => {
    // H = 100 at x 50, base 200: tiers at 123, 146, 169, 192; notches 1.2 higher.
    expect(firOutline(50, 200, 100)).toBe(
      'M50.0 100.0' +
        'L58.2 123.0L54.1 121.8' +
        'L64.4 146.0L57.2 144.8' +
        'L70.6 169.0L60.3 167.8' +
        'L76.8 192.0L52.5 190.8' +
        'L52.5 206.0L47.5 206.0' +
        'L47.5 190.8L23.2 192.0' +
        'L39.7 167.8L29.4 169.0' +
        'L42.8 144.8L35.6 146.0' +
        'L45.9 121.8L41.8 123.0Z',
    );
  });
});

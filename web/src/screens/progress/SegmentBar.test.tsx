import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render } from '../../test/render';
import { SegmentBar } from './SegmentBar';

afterEach(cleanup);

const segments = (container: HTMLElement) =>
  [...container.querySelectorAll('.segment-bar > span')].map((span) => [
    span.className,
    (span.firstElementChild as HTMLElement).style.transform,
  ]);

const empty = ['', 'scaleX(0)'];
const lit = ['lit', 'scaleX(1)'];

describe('SegmentBar', () => {
  it.each([
    { value: -0.5, expected: Array(7).fill(empty) },
    { value: 0, expected: Array(7).fill(empty) },
    { value: 0.5, expected: [lit, lit, lit, ['live', 'scaleX(0.5)'], empty, empty, empty] },
    { value: 1, expected: Array(7).fill(lit) },
    { value: 1.5, expected: Array(7).fill(lit) },
    { value: Number.NaN, expected: Array(7).fill(empty) },
  ])('at $value', ({ value, expected }) => {
    expect(segments(render(<SegmentBar value={value} />).container)).toEqual(expected);
  });

  it('adds its extra classes and is hidden from assistive technology', () => {
    const bar = render(<SegmentBar value={0.2} className="big paused" />).container.firstElementChild!;
    expect(bar.className).toBe('segment-bar big paused');
    expect(bar.getAttribute('aria-hidden')).toBe('true');
  });
});

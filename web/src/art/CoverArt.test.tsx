import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render } from '../test/render';
import { CoverArt } from './CoverArt';
import { coverInk } from './coverDrawing';

afterEach(cleanup);

const game = { id: 'abc', title: 'Moss Harbor Tales Told Twice', accent: '#2bb673', coverUrl: '' };

const cover = (props: Partial<typeof game>, serverUrl = 'https://api.test') =>
  render(<CoverArt game={{ ...game, ...props }} serverUrl={serverUrl} />).container.querySelector('.cover')!;

describe('CoverArt', () => {
  it.each([
    { coverUrl: '/covers/abc.jpg', src: 'https://api.test/covers/abc.jpg', reason: 'a server path' },
    { coverUrl: 'https://cdn.test/abc.jpg', src: 'https://cdn.test/abc.jpg', reason: 'an absolute address' },
  ])('shows the picture of $reason, decorative, lazy and not draggable', ({ coverUrl, src }) => {
    const box = cover({ coverUrl });
    const img = box.querySelector('img')!;
    expect([img.getAttribute('src'), img.alt, img.getAttribute('loading'), img.draggable]).toEqual([src, '', 'lazy', false]);
    expect(box.querySelector('svg')).toBeNull();
  });

  it('draws the cover, in a checked accent, when the picture path would leave the server', () => {
    const box = cover({ coverUrl: '@evil.example/x.jpg', accent: 'red;}' });
    expect(box.querySelector('img')).toBeNull();
    expect(box.querySelector('svg > rect')!.getAttribute('fill')).toBe('#1aa3ff');
  });

  it('draws the poster in painting order: field, stripes, disc, highlight, ring, title', () => {
    const svg = cover({}).querySelector('svg')!;
    expect([svg.getAttribute('viewBox'), svg.getAttribute('preserveAspectRatio'), svg.getAttribute('role')]).toEqual([
      '0 0 300 400',
      'xMidYMid slice',
      'img',
    ]);
    expect(svg.getAttribute('aria-label')).toBe('Moss Harbor Tales Told Twice cover');
    expect([...svg.children].map((el) => el.tagName)).toEqual(['rect', 'g', 'circle', 'circle', 'circle', 'text']);
    // Inside the labelled picture every shape and the title text are ornaments.
    expect([...svg.children].every((el) => el.getAttribute('aria-hidden') === 'true')).toBe(true);

    const [field, stripes, disc, highlight, ring, text] = [...svg.children];
    expect(field!.getAttribute('fill')).toBe('#2bb673');
    expect(stripes!.getAttribute('transform')).toBe('rotate(-31.794 204.144 140.325)');
    expect(stripes!.getAttribute('fill')).toBe(coverInk);
    expect(stripes!.children).toHaveLength(3);
    expect(stripes!.children[0]!.getAttribute('opacity')).toBe('0.85');
    expect([disc!.getAttribute('r'), disc!.getAttribute('fill')]).toEqual(['114.58', coverInk]);
    expect(highlight!.getAttribute('fill')).toBe('#2bb673');
    expect(Number(highlight!.getAttribute('cx'))).toBeCloseTo(204.144 + 114.58 * 0.28, 9);
    expect([ring!.getAttribute('fill'), ring!.getAttribute('stroke-width'), ring!.getAttribute('opacity')]).toEqual(['none', '3', '0.5']);

    expect([...text!.querySelectorAll('tspan')].map((t) => [t.textContent, t.getAttribute('x')])).toEqual([
      ['Moss', '22'],
      ['Harbor', '22'],
      ['Tales', '22'],
    ]);
    // Read as a whole, the lines stay words apart.
    expect(text!.textContent).toBe('Moss Harbor Tales');
    expect(text!.getAttribute('font-size')).toBe('64');
    expect(Number(text!.getAttribute('y'))).toBeCloseTo(376 - 2 * 64 * 0.92, 9);
  });

  it('draws the same cover for the same game every time', () => {
    const first = cover({}).innerHTML;
    cleanup();
    expect(cover({}).innerHTML).toBe(first);
  });
});

import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render } from '../test/render';
import { BrandMark } from './BrandMark';

afterEach(cleanup);

const marks = (container: HTMLElement) => [...container.querySelectorAll('svg')];

describe('BrandMark', () => {
  it('is decoration beside text that names the brand', () => {
    const { container } = render(<BrandMark className="splash-logo" />);
    const [mark] = marks(container);
    expect(mark!.getAttribute('aria-hidden')).toBe('true');
    expect(mark!.getAttribute('class')).toBe('splash-logo');
    expect(mark!.hasAttribute('role')).toBe(false);
    expect(mark!.querySelector('title')).toBeNull();
  });

  it('is an image named by its label where it stands alone', () => {
    const { container } = render(<BrandMark label="Quillmarsh" data-drag-region="" />);
    const [mark] = marks(container);
    expect(mark!.getAttribute('role')).toBe('img');
    expect(mark!.hasAttribute('aria-hidden')).toBe(false);
    expect(mark!.hasAttribute('data-drag-region')).toBe(true);
    const title = document.getElementById(mark!.getAttribute('aria-labelledby')!);
    expect(title?.parentElement).toBe(mark);
    expect(title?.textContent).toBe('Quillmarsh');
  });

  it('keeps its gradient its own when two marks share a page', () => {
    const { container } = render(
      <>
        <BrandMark label="Quillmarsh" />
        <BrandMark />
      </>,
    );
    const gradients = marks(container).map((mark) => {
      const id = mark.querySelector('linearGradient')!.id;
      expect(mark.querySelector('[fill^="url("]')!.getAttribute('fill')).toBe(`url(#${id})`);
      return id;
    });
    expect(new Set(gradients).size).toBe(2);
    expect(new Set(marks(container).map((mark) => mark.getAttribute('aria-labelledby'))).size).toBe(2);
  });
});

import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render } from '../../test/render';
import { DownloadSection } from './DownloadSection';

afterEach(cleanup);

describe('DownloadSection', () => {
  it('puts its heading and aside above its rows', () => {
    const { container } = render(
      <DownloadSection title="Updates available (2)" aside={<button type="button">Update all</button>} rows={[<li key="a">A</li>, <li key="b">B</li>]} />,
    );
    const section = container.querySelector('section.dl-section')!;
    expect(section.querySelector('.dl-section-head')!.textContent).toBe('Updates available (2)Update all');
    expect(section.querySelector('h2')!.textContent).toBe('Updates available (2)');
    expect([...section.querySelectorAll('ul.dl-rows > li')].map((li) => li.textContent)).toEqual(['A', 'B']);
  });
});

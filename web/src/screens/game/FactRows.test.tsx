import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render } from '../../test/render';
import { FactRows } from './FactRows';

afterEach(cleanup);

describe('FactRows', () => {
  it('shows each label with its value in order and leaves out rows without a value', () => {
    const { container } = render(
      <FactRows
        className="facts"
        facts={[
          { label: 'Developer', value: 'Quillmarsh Studio' },
          { label: 'Genre', value: '' },
          { label: 'Installed in', value: '/home/you/QVX Games/moss' },
        ]}
      />,
    );
    const list = container.querySelector('dl.facts')!;
    expect([...list.children].map((row) => [row.querySelector('dt')!.textContent, row.querySelector('dd')!.textContent])).toEqual([
      ['Developer', 'Quillmarsh Studio'],
      ['Installed in', '/home/you/QVX Games/moss'],
    ]);
  });
});

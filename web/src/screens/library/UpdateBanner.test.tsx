import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render } from '../../test/render';
import { testGame } from '../../test/testRecords';
import { UpdateBanner } from './UpdateBanner';

afterEach(cleanup);

const moss = testGame('moss', { title: 'Moss Lantern' });
const brook = testGame('brook', { title: 'Brook' });

describe('UpdateBanner', () => {
  it.each([
    { why: 'one update, size unknown', pending: [moss], total: null, lines: ['An update for Moss Lantern is ready', 'Only changed files are downloaded.', 'Update'] },
    { why: 'one update, size known', pending: [moss], total: 1536, lines: ['An update for Moss Lantern is ready', '2 KB to download. Only changed files are downloaded.', 'Update'] },
    { why: 'two updates, a size unknown', pending: [moss, brook], total: null, lines: ['2 updates are ready', 'Only changed files are downloaded.', 'Update all'] },
    { why: 'two updates, both sizes known', pending: [moss, brook], total: 3 * 1024 * 1024, lines: ['2 updates are ready', '3.0 MB to download. Only changed files are downloaded.', 'Update all'] },
  ])('$why', ({ pending, total, lines }) => {
    const onUpdateAll = vi.fn();
    const { container } = render(<UpdateBanner pending={pending} total={total} onUpdateAll={onUpdateAll} />);
    const banner = container.querySelector('section.update-banner')!;
    const heading = banner.querySelector('strong')!;
    const button = banner.querySelector('button')!;
    expect([heading.textContent, banner.querySelector('p')!.textContent, button.textContent]).toEqual(lines);
    expect(document.getElementById(banner.getAttribute('aria-labelledby')!)).toBe(heading);
    expect(banner.querySelector('svg')!.getAttribute('aria-hidden')).toBe('true');
    act(() => button.click());
    expect(onUpdateAll).toHaveBeenCalledTimes(1);
  });

  it('shows nothing without pending updates', () => {
    expect(render(<UpdateBanner pending={[]} total={0} onUpdateAll={() => {}} />).container.innerHTML).toBe('');
  });
});

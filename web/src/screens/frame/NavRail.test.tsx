import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { View } from '../../state/useNavigation';
import { cleanup, render } from '../../test/render';
import { NavRail } from './NavRail';

afterEach(cleanup);

function show({ view = 'store', activeDownloads = 0, updates = 0, online = true }: Partial<{ view: View; activeDownloads: number; updates: number; online: boolean }> = {}) {
  const onChange = vi.fn();
  const { container } = render(<NavRail nav={{ view, onChange, activeDownloads, updates }} online={online} />);
  const rail = container.querySelector('aside.rail') as HTMLElement;
  const items = () => [...rail.querySelectorAll<HTMLButtonElement>('.rail-nav button.rail-item')];
  return { rail, items, onChange };
}

describe('NavRail', () => {
  it('offers the four views in order, each calling for its view; the logo alone moves the window', () => {
    const { rail, items, onChange } = show();
    expect(rail.querySelector('nav.rail-nav')!.getAttribute('aria-label')).toBe('Sections');
    expect(items().map((b) => [b.textContent, b.querySelectorAll('svg[aria-hidden="true"]').length])).toEqual([
      ['Store', 1],
      ['Library', 1],
      ['Downloads', 1],
      ['Settings', 1],
    ]);
    for (const item of items()) act(() => item.click());
    expect(onChange.mock.calls).toEqual([['store'], ['library'], ['downloads'], ['settings']]);

    const logo = rail.querySelector('.rail-logo > svg')!;
    expect([logo.getAttribute('role'), document.getElementById(logo.getAttribute('aria-labelledby')!)?.textContent]).toEqual(['img', 'Quillmarsh']);
    expect([...document.querySelectorAll('[data-drag-region]')].map((el) => el.tagName.toLowerCase() + '.' + (el.getAttribute('class') ?? ''))).toEqual([
      'div.rail-logo',
      'svg.',
    ]);
  });

  it.each([
    { view: 'store', current: 'Store', at: '0' },
    { view: 'library', current: 'Library', at: '1' },
    { view: 'downloads', current: 'Downloads', at: '2' },
    { view: 'settings', current: 'Settings', at: '3' },
    { view: 'profile', current: null, at: null },
  ] as { view: View; current: string | null; at: string | null }[])('in the $view view marks $current current, blade at $at', ({ view, current, at }) => {
    const { rail, items } = show({ view });
    const marked = items().filter((b) => b.className === 'rail-item current');
    expect(marked.map((b) => [b.textContent, b.getAttribute('aria-current')])).toEqual(current ? [[current, 'page']] : []);
    expect(items().filter((b) => b.hasAttribute('aria-current'))).toHaveLength(current ? 1 : 0);
    const blade = rail.querySelector('.rail-blade') as HTMLElement | null;
    expect(blade?.style.getPropertyValue('--at') ?? null).toBe(at);
    if (blade) expect(blade.getAttribute('aria-hidden')).toBe('true');
  });

  it.each([
    { activeDownloads: 0, updates: 0, badges: [], tooltip: null },
    { activeDownloads: 2, updates: 0, badges: ['Downloads 2'], tooltip: null },
    { activeDownloads: 0, updates: 1, badges: ['Library 1'], tooltip: '1 update available' },
    { activeDownloads: 1, updates: 3, badges: ['Library 3', 'Downloads 1'], tooltip: '3 updates available' },
  ])('$activeDownloads active downloads and $updates updates', ({ activeDownloads, updates, badges, tooltip }) => {
    const { items } = show({ activeDownloads, updates });
    // The whole text, as the button's name reads.
    const shown = items().flatMap((b) => (b.querySelector('i.rail-badge') ? [b.textContent] : []));
    expect(shown).toEqual(badges);
    expect(items()[1]!.getAttribute('title')).toBe(tooltip);
    expect(items().filter((b) => b.hasAttribute('title'))).toHaveLength(tooltip ? 1 : 0);
  });

  it.each([
    { online: true, className: 'rail-online on', text: 'Online' },
    { online: false, className: 'rail-online', text: 'Offline' },
  ])('online $online: "$text"', ({ online, className, text }) => {
    const state = show({ online }).rail.querySelector('.rail-foot > .rail-online')!;
    expect([state.className, state.textContent]).toEqual([className, text]);
  });
});

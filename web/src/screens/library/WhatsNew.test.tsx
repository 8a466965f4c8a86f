import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { localeDate } from '../../i18n';
import { cleanup, render } from '../../test/render';
import { testGame } from '../../test/testRecords';
import { WhatsNew } from './WhatsNew';

afterEach(cleanup);

describe('WhatsNew', () => {
  it('shows one card per game with its date, title and version, and notes with their line breaks', () => {
    const games = [
      testGame('moss', { title: 'Moss Lantern', latestVersion: '1.2.0', releaseNotes: 'Faster saves.\nNew map.', updatedAt: '2026-11-30', accent: '#123456' }),
      testGame('odd', { title: 'Odd', latestVersion: '0.9', releaseNotes: 'Fixes', updatedAt: 'someday', accent: 'url(x)' }),
    ];
    const onSelect = vi.fn();
    const { container } = render(<WhatsNew games={games} onSelect={onSelect} />);
    const section = container.querySelector('section.whats-new')!;
    expect(document.getElementById(section.getAttribute('aria-labelledby')!)!.textContent).toBe("What's new");
    const cards = [...section.querySelectorAll<HTMLButtonElement>('button.news-card')];
    const date = localeDate(new Date(2026, 10, 30), { year: 'numeric', month: 'short', day: 'numeric' });
    expect(cards.map((card) => [...card.children].map((part) => part.textContent))).toEqual([
      [date, 'Moss Lantern 1.2.0', 'Faster saves.\nNew map.'],
      ['', 'Odd 0.9', 'Fixes'],
    ]);
    expect(cards.map((card) => card.style.getPropertyValue('--accent'))).toEqual(['#123456', '#1aa3ff']);
    expect((cards[0]!.querySelector('.news-notes') as HTMLElement).style.whiteSpace).toBe('pre-line');
    expect(cards[0]!.textContent).toBe(`${date} Moss Lantern 1.2.0 Faster saves.\nNew map.`);
    act(() => cards[1]!.click());
    expect(onSelect.mock.calls).toEqual([['odd']]);
  });

  it('shows nothing without news', () => {
    expect(render(<WhatsNew games={[]} onSelect={() => {}} />).container.innerHTML).toBe('');
  });
});

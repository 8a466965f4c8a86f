import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render } from '../../test/render';
import { testGame } from '../../test/testRecords';
import { DownloadRow } from './DownloadRow';

afterEach(cleanup);

function show(heroUrl: string) {
  const onOpen = vi.fn();
  const game = testGame('a', { title: 'Moss Harbor', accent: '#2a9d8f', heroUrl });
  const { container } = render(
    <ul>
      <DownloadRow game={game} serverUrl="https://api.example.com" onOpen={onOpen} middle="Repair 1.0.3" end={<button type="button">Play</button>} />
    </ul>,
  );
  const row = container.querySelector<HTMLElement>('li.dl-row')!;
  const picture = row.querySelector<HTMLButtonElement>('button.dl-row-art')!;
  return { row, picture, onOpen };
}

describe('DownloadRow', () => {
  it('shows the title over its middle, its end, and opens the game from its picture', () => {
    const { row, picture, onOpen } = show('');
    expect(row.style.getPropertyValue('--accent')).toBe('#2a9d8f');
    expect([row.querySelector('.dl-row-title')!.textContent, row.querySelector('.dl-row-middle')!.textContent]).toEqual(['Moss Harbor', 'Repair 1.0.3']);
    expect(row.querySelector('.dl-row-end')!.textContent).toBe('Play');
    expect(picture.getAttribute('aria-label')).toBe('Open Moss Harbor');
    act(() => picture.click());
    expect(onOpen.mock.calls).toEqual([['a']]);
  });

  it.each([
    { heroUrl: '', cover: 1, picture: false },
    { heroUrl: '/hero/a.jpg', cover: 0, picture: true },
  ])('with hero "$heroUrl": a drawn cover $cover, the hero picture $picture', ({ heroUrl, cover, picture }) => {
    const shown = show(heroUrl).picture;
    expect(shown.querySelectorAll('.cover')).toHaveLength(cover);
    expect(shown.style.background.includes('https://api.example.com/hero/a.jpg')).toBe(picture);
  });
});

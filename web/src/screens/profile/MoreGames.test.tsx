import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render } from '../../test/render';
import { MoreGames } from './MoreGames';

afterEach(cleanup);

describe('MoreGames', () => {
  it('"Open PC games" asks for the website\'s page', () => {
    const onWebsiteGames = vi.fn();
    const { container } = render(<MoreGames onWebsiteGames={onWebsiteGames} />);
    expect(container.querySelector('h2')!.textContent).toBe('More PC games');
    const button = container.querySelector('button.button.primary.small') as HTMLButtonElement;
    expect(button.textContent).toBe('Open PC games');
    act(() => button.click());
    expect(onWebsiteGames).toHaveBeenCalledTimes(1);
  });
});

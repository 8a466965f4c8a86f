import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { readAccountUser } from '../../records/readAccountUser';
import { BackendContext } from '../../state/useBackend';
import { fakeBackend } from '../../test/fakeBackend';
import { cleanup, render } from '../../test/render';
import { season } from '../../test/seasonSwitch';
import { updaterState } from '../../test/updaterState';
import type { TitleBarProps } from '../props';
import { TitleBar } from './TitleBar';

vi.mock('../../art/season', async (original) => (await import('../../test/seasonSwitch')).switchedSeason(original));

afterEach(() => {
  cleanup();
  season.on = false;
});

function show(props: TitleBarProps = {}) {
  const backend = fakeBackend({ serverUrl: 'https://api.test', installDir: '/games', autoUpdate: false });
  const { container } = render(
    <BackendContext value={backend}>
      <TitleBar {...props} />
    </BackendContext>,
  );
  const bar = container.querySelector('header.titlebar') as HTMLElement;
  return { backend, bar, click: (selector: string) => act(() => (bar.querySelector(selector) as HTMLElement).click()) };
}

describe('TitleBar', () => {
  it('on the sign-in gate: the word and the window buttons, which work the window; only the bar and the word move it', () => {
    const { backend, bar, click } = show();
    expect(bar.querySelector('.wordmark')!.textContent).toBe('Quillmarsh');
    expect([...bar.querySelectorAll('.title-end > *')].map((el) => el.className)).toEqual(['window-buttons']);
    const buttons = [...bar.querySelectorAll('.window-buttons button')];
    expect(buttons.map((b) => [b.getAttribute('aria-label'), b.className])).toEqual([
      ['Minimize', ''],
      ['Maximize', ''],
      ['Close', 'close'],
    ]);
    click('.window-buttons button:nth-child(1)');
    click('.window-buttons button:nth-child(2)');
    click('.window-buttons button.close');
    expect(backend.log).toEqual(['minimize', 'toggle_maximize', 'close']);
    expect([...document.querySelectorAll('[data-drag-region]')].map((el) => el.className)).toEqual(['titlebar', 'wordmark']);
  });

  it('opens the profile from the user button, marked current while the profile is open', () => {
    const onProfile = vi.fn();
    const { bar, click } = show({ account: readAccountUser({ id: 'u1', username: 'al' })!, profileOpen: true, onProfile });
    expect(bar.querySelector('.title-user')!.getAttribute('aria-current')).toBe('page');
    click('.title-user');
    expect(onProfile).toHaveBeenCalledTimes(1);
  });

  it('asks for the launcher update from its button', () => {
    const onUpdateLauncher = vi.fn();
    const { click } = show({ launcherUpdate: updaterState({ phase: 'available', version: '1.2.0' }), onUpdateLauncher });
    click('.title-update');
    expect(onUpdateLauncher).toHaveBeenCalledTimes(1);
  });

  it('orders the end: update, user, window buttons; the garland comes last in season', () => {
    season.on = true;
    const { bar } = show({
      account: readAccountUser({ id: 'u1', username: 'al' })!,
      launcherUpdate: updaterState({ phase: 'available', version: '1.2.0' }),
    });
    expect([...bar.querySelectorAll('.title-end > *')].map((el) => el.className)).toEqual(['title-update', 'title-user', 'window-buttons']);
    expect([...bar.children].map((el) => el.className)).toEqual(['wordmark', 'title-end', 'xmas-lights']);
  });
});

import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { readAccountUser } from '../../records/readAccountUser';
import { BackendContext } from '../../state/useBackend';
import type { LauncherUpdateState } from '../../state/useLauncherUpdater';
import { fakeBackend } from '../../test/fakeBackend';
import { cleanup, render } from '../../test/render';
import type { TitleBarProps } from '../props';
import { TitleBar } from './TitleBar';

const season = vi.hoisted(() => ({ on: false }));
vi.mock('../../art/season', async (original) => ({
  ...(await original<typeof import('../../art/season')>()),
  get festiveSeason() {
    return season.on;
  },
}));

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

const updateState = (more: Partial<LauncherUpdateState>): LauncherUpdateState => ({
  phase: 'idle',
  current: '0.6.0',
  version: '',
  notes: '',
  percent: 0,
  error: '',
  ...more,
});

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

  it.each([
    { phase: 'available', version: '1.2.0', button: 'title-update|Update ready1.2.0|Install Quillmarsh Launcher 1.2.0 and restart', indicator: null },
    { phase: 'error', version: '1.2.0', error: 'Signature check failed', button: 'title-update failed|Retry update1.2.0|The last attempt failed: Signature check failed', indicator: null },
    { phase: 'error', version: '1.2.0', button: 'title-update failed|Retry update1.2.0|The last attempt failed: ', indicator: null },
    { phase: 'available', version: '', button: null, indicator: null },
    { phase: 'error', version: '', error: 'Offline', button: null, indicator: null },
    { phase: 'idle', version: '1.2.0', button: null, indicator: null },
    { phase: 'checking', version: '1.2.0', button: null, indicator: null },
    { phase: 'current', version: '1.2.0', button: null, indicator: null },
    { phase: 'downloading', version: '1.2.0', percent: 40, button: null, indicator: 'Updating 40%|40%' },
    { phase: 'downloading', version: '1.2.0', button: null, indicator: 'Updating 0%|0%' },
    { phase: 'installing', version: '1.2.0', percent: 100, button: null, indicator: 'Installing…|100%' },
  ] as (Partial<LauncherUpdateState> & { button: string | null; indicator: string | null })[])(
    'launcher $phase, version "$version": button $button, indicator $indicator',
    ({ button, indicator, ...state }) => {
      const { bar } = show({ launcherUpdate: updateState(state) });
      const shownButton = bar.querySelector('button.title-update');
      expect(shownButton && [shownButton.className, shownButton.textContent, shownButton.getAttribute('title')].join('|')).toBe(button);
      const busy = bar.querySelector('.title-update.busy');
      const width = (busy?.querySelector('.title-update-bar') as HTMLElement | null)?.style.width;
      expect(busy && [busy.textContent, width].join('|')).toBe(indicator);
      if (busy) expect([busy.tagName, busy.getAttribute('role')]).toEqual(['SPAN', 'status']);
    },
  );

  it('the update button asks for the update, its version apart', () => {
    const onUpdateLauncher = vi.fn();
    const { click, bar } = show({ launcherUpdate: updateState({ phase: 'available', version: '1.2.0' }), onUpdateLauncher });
    expect(bar.querySelector('.title-update .title-update-version')!.textContent).toBe('1.2.0');
    click('.title-update');
    expect(onUpdateLauncher).toHaveBeenCalledTimes(1);
  });

  it.each([
    { why: 'a display name', user: { displayName: 'Alice', username: 'al' }, avatar: 'A', name: 'Alice' },
    { why: 'no display name: the user name and its initial', user: { displayName: '', username: 'bob' }, avatar: 'B', name: 'bob' },
    { why: 'a first letter outside the Basic Multilingual Plane', user: { displayName: '𝒜lice', username: 'al' }, avatar: '𝒜', name: '𝒜lice' },
    { why: 'an emoji first', user: { displayName: '🦊 Fox', username: 'fox' }, avatar: '🦊', name: '🦊 Fox' },
  ])('the user button with $why', ({ user, avatar, name }) => {
    const account = readAccountUser({ id: 'u1', ...user })!;
    const { bar } = show({ account });
    const button = bar.querySelector('button.title-user')!;
    expect(button.querySelector('.title-avatar')!.textContent).toBe(avatar);
    expect(button.querySelector('.title-avatar')!.getAttribute('aria-hidden')).toBe('true');
    expect(button.querySelector('.title-name')!.textContent).toBe(name);
    expect(button.getAttribute('title')).toBe('Your profile');
  });

  it("shows the user's picture, sent without a referrer, in place of the initial", () => {
    const account = readAccountUser({ id: 'u1', username: 'al', avatarUrl: 'https://cdn.test/al.png' })!;
    const img = show({ account }).bar.querySelector('.title-avatar img')!;
    expect([img.getAttribute('src'), img.getAttribute('alt'), img.getAttribute('referrerpolicy')]).toEqual(['https://cdn.test/al.png', '', 'no-referrer']);
    expect(img.parentElement!.textContent).toBe('');
  });

  it.each([
    { profileOpen: true, className: 'title-user current', mark: 'page' },
    { profileOpen: false, className: 'title-user', mark: null },
  ])('with the profile open $profileOpen the user button is "$className" and opens the profile', ({ profileOpen, className, mark }) => {
    const onProfile = vi.fn();
    const { bar, click } = show({ account: readAccountUser({ id: 'u1', username: 'al' })!, profileOpen, onProfile });
    const button = bar.querySelector('.title-user')!;
    expect([button.className, button.getAttribute('aria-current')]).toEqual([className, mark]);
    click('.title-user');
    expect(onProfile).toHaveBeenCalledTimes(1);
  });

  it('orders the end: update, user, window buttons; the garland comes last in season', () => {
    season.on = true;
    const { bar } = show({
      account: readAccountUser({ id: 'u1', username: 'al' })!,
      launcherUpdate: updateState({ phase: 'available', version: '1.2.0' }),
    });
    expect([...bar.querySelectorAll('.title-end > *')].map((el) => el.className)).toEqual(['title-update', 'title-user', 'window-buttons']);
    expect([...bar.children].map((el) => el.className)).toEqual(['wordmark', 'title-end', 'xmas-lights']);
  });
});

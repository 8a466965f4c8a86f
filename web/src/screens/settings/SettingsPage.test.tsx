import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Settings } from '../../records/types';
import { BackendContext } from '../../state/useBackend';
import { fakeBackend, type FakeBackend } from '../../test/fakeBackend';
import { cleanup, render } from '../../test/render';
import { nativeSave, savedSettings } from '../../test/testSettings';
import { updaterState } from '../../test/updaterState';
import type { SettingsPageProps } from '../props';
import { SettingsPage } from './SettingsPage';

afterEach(cleanup);

const launcher = updaterState({ phase: 'current' });
const settle = () => act(async () => {});

function showPage(picked: Array<string | null>) {
  const backend: FakeBackend = fakeBackend(savedSettings, { saveSettings: nativeSave, pickFolder: async () => picked.shift() ?? null });
  const props: SettingsPageProps = {
    settings: savedSettings,
    online: true,
    onSaved: vi.fn(),
    launcherUpdate: launcher,
    onCheckLauncher: vi.fn(),
    onUpdateLauncher: vi.fn(),
  };
  const page = (p: SettingsPageProps) => (
    <BackendContext value={backend}>
      <SettingsPage {...p} />
    </BackendContext>
  );
  const rendered = render(page(props));
  const root = rendered.container.querySelector('.page.settings-page') as HTMLElement;
  const button = (name: string) => [...root.querySelectorAll('button')].find((b) => b.textContent === name) as HTMLButtonElement;
  return {
    root,
    backend,
    props,
    button,
    folder: () => (root.querySelector('input#folder') as HTMLInputElement).value,
    rerender: (more: Partial<SettingsPageProps>) => rendered.rerender(page({ ...props, ...more })),
  };
}

describe('SettingsPage', () => {
  it('top to bottom: the heading, the launcher, the language and the settings form', () => {
    const { root, props, button } = showPage([]);
    expect([...root.children].map((el) => el.tagName.toLowerCase() + (el.className ? `.${el.className.split(' ').pop()}` : ''))).toEqual([
      'h1',
      'section.settings-launcher',
      'section.settings-language',
      'form.settings-form',
    ]);
    expect(root.querySelector('h1')!.textContent).toBe('Settings');
    act(() => button('Check for updates').click());
    expect(vi.mocked(props.onCheckLauncher)).toHaveBeenCalledTimes(1);
  });

  it('a folder from the picker fills the field and clears "Settings saved"; a cancelled picker changes nothing', async () => {
    const { backend, props, button, folder, rerender } = showPage(['/media/Games', null, '/mnt/Other']);
    act(() => button('Choose folder').click());
    await settle();
    expect([folder(), button('Save settings').disabled]).toEqual(['/media/Games', false]);
    act(() => button('Save settings').click());
    await settle();
    const saved: Settings = { ...savedSettings, installDir: '/media/Games' };
    expect(vi.mocked(props.onSaved).mock.calls).toEqual([[saved]]);
    expect(backend.log).toEqual(['pick_folder', 'save_settings']);
    // The root adopts them.
    rerender({ settings: saved });

    act(() => button('Choose folder').click());
    await settle();
    expect(folder()).toBe('/media/Games');
    expect(document.querySelector('.saved-note')!.textContent).toBe('Settings saved');

    act(() => button('Choose folder').click());
    await settle();
    expect([folder(), document.querySelector('.saved-note')]).toEqual(['/mnt/Other', null]);
  });

  it('takes its working copy once: settings the root adopts later change what counts as unsaved, not the field', () => {
    const { rerender, folder, button } = showPage([]);
    rerender({ settings: { ...savedSettings, installDir: '/elsewhere' } });
    expect([folder(), button('Save settings').disabled]).toEqual(['/home/u/Games', false]);
  });
});

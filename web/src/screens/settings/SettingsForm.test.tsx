import { act, useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Settings } from '../../records/types';
import { BackendContext } from '../../state/useBackend';
import { deferred } from '../../test/deferred';
import { fakeBackend, type Answers } from '../../test/fakeBackend';
import { cleanup, render } from '../../test/render';
import { NEED_FULL_PATH, nativeSave, savedSettings } from '../../test/testSettings';
import { typeInto } from '../../test/typeInto';
import { SettingsForm } from './SettingsForm';

afterEach(cleanup);

const settle = () => act(async () => {});

// The form under a root that adopts what was saved, as the application's root does.
function showForm({ online = true, answers = {} as Answers } = {}) {
  const backend = fakeBackend(savedSettings, { saveSettings: nativeSave, ...answers });
  const sent: Settings[] = [];
  const save = backend.saveSettings;
  backend.saveSettings = (settings) => (sent.push(settings), save(settings));
  const adopted: Settings[] = [];
  function Root() {
    const [settings, setSettings] = useState(savedSettings);
    return (
      <SettingsForm
        settings={settings}
        online={online}
        onSaved={(next) => {
          adopted.push(next);
          setSettings(next);
        }}
      />
    );
  }
  const rendered = render(
    <BackendContext value={backend}>
      <Root />
    </BackendContext>,
  );
  const form = rendered.container.querySelector('form.settings-form') as HTMLFormElement;
  const folder = form.querySelector('input#folder') as HTMLInputElement;
  const autoUpdate = form.querySelector('input#auto-update') as HTMLInputElement;
  const saveButton = form.querySelector('button[type="submit"]') as HTMLButtonElement;
  return {
    form,
    folder,
    sent,
    adopted,
    unmount: rendered.unmount,
    saveButton,
    toggle: () => act(() => autoUpdate.click()),
    submit: async () => {
      act(() => saveButton.click());
      await settle();
    },
    note: () => form.querySelector('.saved-note[role="status"]')?.textContent ?? null,
    alert: () => form.querySelector('.form-error[role="alert"]')?.textContent ?? null,
  };
}

describe('SettingsForm', () => {
  it('shows the working copy, labelled, with spell checking off on the folder', () => {
    const { form, folder } = showForm();
    expect([folder.value, folder.getAttribute('spellcheck'), form.querySelector('label[for="folder"]')!.textContent]).toEqual(['/home/u/Games', 'false', 'Install folder']);
    const box = form.querySelector('input#auto-update') as HTMLInputElement;
    expect([box.type, box.checked, box.closest('label')!.textContent]).toEqual(['checkbox', true, 'Keep games up to date automatically']);
  });

  it('automatic updates off, then on again: Save stays disabled and nothing says saved', () => {
    const { toggle, saveButton, note } = showForm();
    expect(saveButton.disabled).toBe(true);
    toggle();
    expect(saveButton.disabled).toBe(false);
    toggle();
    expect([saveButton.disabled, note()]).toEqual([true, null]);
  });

  it('" /home/u/G " saves as the native side stores it, trimmed, and "Settings saved" shows until the next edit', async () => {
    const { folder, submit, sent, adopted, saveButton, note, toggle } = showForm();
    typeInto(folder, ' /home/u/G ');
    toggle();
    await submit();
    expect(sent).toEqual([{ ...savedSettings, installDir: ' /home/u/G ', autoUpdate: false }]);
    expect(adopted).toEqual([{ ...savedSettings, installDir: '/home/u/G', autoUpdate: false }]);
    expect([folder.value, saveButton.disabled, note()]).toEqual(['/home/u/G', true, 'Settings saved']);

    typeInto(folder, '/home/u/G2');
    expect([saveButton.disabled, note()]).toEqual([false, null]);
    // Back to what is saved: the copy is clean again, but nothing new was saved.
    typeInto(folder, '/home/u/G');
    expect([saveButton.disabled, note()]).toEqual([true, null]);
  });

  it('"games" gives the native sentence as an alert; the copy and Save stay, and the alert stays until the next submit', async () => {
    const { folder, submit, adopted, saveButton, alert } = showForm();
    typeInto(folder, 'games');
    await submit();
    expect([alert(), folder.value, saveButton.disabled, adopted]).toEqual([NEED_FULL_PATH, 'games', false, []]);

    typeInto(folder, '/home/u/games');
    expect(alert()).toBe(NEED_FULL_PATH);
    await submit();
    expect([alert(), adopted.map((s) => s.installDir)]).toEqual([null, ['/home/u/games']]);
  });

  it('offline: the offline line shows above the form, and saving still works', async () => {
    const { form, folder, submit, adopted, note } = showForm({ online: false });
    expect(form.firstElementChild!.className).toBe('offline-line');
    expect(form.firstElementChild!.textContent).toBe("Can't reach Quillmarsh. Check your internet connection.");
    typeInto(folder, '/mnt/games');
    await submit();
    expect([adopted.length, note()]).toEqual([1, 'Settings saved']);
  });

  it('an edit made while a save is on its way is kept; the root still adopts what was saved', async () => {
    const answer = deferred<Settings>();
    const { folder, submit, adopted, saveButton, note } = showForm({ answers: { saveSettings: () => answer.promise } });
    typeInto(folder, ' /a ');
    await submit();
    typeInto(folder, '/b');
    answer.resolve({ ...savedSettings, installDir: '/a' });
    await settle();
    expect(adopted.map((s) => s.installDir)).toEqual(['/a']);
    expect([folder.value, saveButton.disabled, note()]).toEqual(['/b', false, null]);
  });

  it('a save that answers after the page was left still reaches the root', async () => {
    const answer = deferred<Settings>();
    const onError = vi.spyOn(console, 'error');
    const { folder, submit, adopted, unmount } = showForm({ answers: { saveSettings: () => answer.promise } });
    typeInto(folder, '/a');
    await submit();
    unmount();
    answer.resolve({ ...savedSettings, installDir: '/a' });
    await settle();
    expect(adopted.map((s) => s.installDir)).toEqual(['/a']);
    expect(onError).not.toHaveBeenCalled();
  });
});

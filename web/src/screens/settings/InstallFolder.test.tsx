import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { BackendContext } from '../../state/useBackend';
import { fakeBackend } from '../../test/fakeBackend';
import { cleanup, render } from '../../test/render';
import { savedSettings } from '../../test/testSettings';
import { typeInto } from '../../test/typeInto';
import { InstallFolder } from './InstallFolder';

afterEach(cleanup);

function showFolder(pickFolder: () => Promise<string | null>) {
  const backend = fakeBackend(savedSettings, { pickFolder });
  const onChange = vi.fn();
  const { container } = render(
    <BackendContext value={backend}>
      <InstallFolder value="/home/u/Games" onChange={onChange} />
    </BackendContext>,
  );
  const choose = container.querySelector('.folder-row button') as HTMLButtonElement;
  return {
    container,
    backend,
    onChange,
    input: container.querySelector('input#folder') as HTMLInputElement,
    pick: async () => {
      act(() => choose.click());
      await act(async () => {});
    },
    choose,
  };
}

describe('InstallFolder', () => {
  it('labels the field, points it at its hint, and passes each edit on', () => {
    const { container, input, onChange, choose } = showFolder(async () => null);
    expect(container.querySelector('label[for="folder"]')!.textContent).toBe('Install folder');
    expect(container.querySelector(`#${input.getAttribute('aria-describedby')}`)!.textContent).toBe(
      'New games are installed here. Installed games stay where they are.',
    );
    expect([choose.type, choose.className, choose.textContent]).toEqual(['button', 'button ghost', 'Choose folder']);
    typeInto(input, '/srv/games');
    expect(onChange.mock.calls).toEqual([['/srv/games']]);
  });

  it('a folder chosen in the picker becomes the install folder', async () => {
    const { backend, onChange, pick } = showFolder(async () => '/media/disk/Games');
    await pick();
    expect(backend.log).toEqual(['pick_folder']);
    expect(onChange.mock.calls).toEqual([['/media/disk/Games']]);
  });

  it.each([
    { why: 'cancelled', answer: async () => null },
    { why: 'an empty answer', answer: async () => '' },
    { why: 'a picker that cannot open', answer: () => Promise.reject('Shell operation dialog:open is not allowed') },
  ])('changes nothing when $why', async ({ answer }) => {
    const { onChange, pick, input } = showFolder(answer);
    await pick();
    expect([onChange.mock.calls, input.value]).toEqual([[], '/home/u/Games']);
  });
});

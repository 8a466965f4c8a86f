import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { LauncherUpdateState } from '../../state/useLauncherUpdater';
import { cleanup, render } from '../../test/render';
import { updaterState } from '../../test/updaterState';
import { LauncherUpdate } from './LauncherUpdate';

afterEach(cleanup);

describe('LauncherUpdate', () => {
  it.each([
    { phase: 'available', version: '1.2.0', button: 'title-update|Update ready 1.2.0|Install Quillmarsh Launcher 1.2.0 and restart', indicator: null },
    { phase: 'error', version: '1.2.0', error: 'Signature check failed', button: 'title-update failed|Retry update 1.2.0|The last attempt failed: Signature check failed', indicator: null },
    { phase: 'error', version: '1.2.0', button: 'title-update failed|Retry update 1.2.0|The last attempt failed: ', indicator: null },
    { phase: 'available', version: '', button: null, indicator: null },
    { phase: 'error', version: '', error: 'Offline', button: null, indicator: null },
    { phase: 'idle', version: '1.2.0', button: null, indicator: null },
    { phase: 'checking', version: '1.2.0', button: null, indicator: null },
    { phase: 'current', version: '1.2.0', button: null, indicator: null },
    { phase: 'downloading', version: '1.2.0', percent: 40, button: null, indicator: 'Updating 40%|40%' },
    { phase: 'downloading', version: '', button: null, indicator: 'Updating 0%|0%' },
    { phase: 'installing', version: '1.2.0', percent: 60, button: null, indicator: 'Installing…|100%' },
  ] as (Partial<LauncherUpdateState> & { button: string | null; indicator: string | null })[])(
    'launcher $phase, version "$version": button $button, indicator $indicator',
    ({ button, indicator, ...state }) => {
      const { container } = render(<LauncherUpdate state={updaterState(state)} onUpdate={undefined} />);
      const shownButton = container.querySelector('button.title-update');
      expect(shownButton && [shownButton.className, shownButton.textContent, shownButton.getAttribute('title')].join('|')).toBe(button);
      const busy = container.querySelector('.title-update.busy');
      const width = (busy?.querySelector('.title-update-bar') as HTMLElement | null)?.style.width;
      expect(busy && [busy.textContent, width].join('|')).toBe(indicator);
      if (busy) expect([busy.tagName, busy.getAttribute('role')]).toEqual(['SPAN', 'status']);
    },
  );

  it('asks for the update, its version apart', () => {
    const onUpdate = vi.fn();
    const { container } = render(<LauncherUpdate state={updaterState({ phase: 'error', version: '1.2.0' })} onUpdate={onUpdate} />);
    expect(container.querySelector('.title-update .title-update-version')!.textContent).toBe('1.2.0');
    act(() => (container.querySelector('.title-update') as HTMLButtonElement).click());
    expect(onUpdate).toHaveBeenCalledTimes(1);
  });
});

import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { LauncherUpdateState } from '../../state/useLauncherUpdater';
import { cleanup, render } from '../../test/render';
import { updaterState } from '../../test/updaterState';
import { LauncherSection } from './LauncherSection';

afterEach(cleanup);

function showSection(more: Partial<LauncherUpdateState>) {
  const onCheck = vi.fn();
  const onUpdate = vi.fn();
  const { container } = render(<LauncherSection state={updaterState(more)} onCheck={onCheck} onUpdate={onUpdate} />);
  const section = container.querySelector('section.settings-launcher') as HTMLElement;
  const button = section.querySelector('button') as HTMLButtonElement;
  return { section, button, onCheck, onUpdate };
}

const CHECK = 'button ghost|Check for updates';

describe('LauncherSection', () => {
  it.each([
    { phase: 'idle', hint: 'The launcher checks for new versions by itself and tells you when one is ready.', button: CHECK, disabled: false },
    { phase: 'checking', hint: 'Checking for updates…', button: CHECK, disabled: true },
    { phase: 'current', hint: 'You have the latest version.', button: CHECK, disabled: false },
    { phase: 'available', version: '0.7.0', hint: 'Version 0.7.0 is available. Updating takes a moment and restarts the launcher; game downloads pause and continue afterwards.', button: 'button primary|Update to 0.7.0 and restart', disabled: false },
    { phase: 'downloading', version: '0.7.0', percent: 42, hint: 'Downloading version 0.7.0: 42%', button: CHECK, disabled: true },
    { phase: 'installing', version: '0.7.0', hint: 'Installing the update. The launcher restarts by itself.', button: CHECK, disabled: true },
    { phase: 'error', version: '0.7.0', error: 'Signature check failed', hint: 'The update could not be finished: Signature check failed', button: 'button primary|Update to 0.7.0 and restart', disabled: false },
    { phase: 'error', error: 'Cannot reach the update feed', hint: 'The update could not be finished: Cannot reach the update feed', button: CHECK, disabled: false },
    { phase: 'available', hint: 'Version  is available. Updating takes a moment and restarts the launcher; game downloads pause and continue afterwards.', button: CHECK, disabled: false },
  ] as (Partial<LauncherUpdateState> & { hint: string; button: string; disabled: boolean })[])(
    '$phase, version "$version": the hint and the button',
    ({ hint, button: face, disabled, ...more }) => {
      const { section, button } = showSection(more);
      expect(section.querySelector('.hint[role="status"]')!.textContent).toBe(hint);
      expect([button.className, button.textContent].join('|')).toBe(face);
      expect(button.disabled).toBe(disabled);
    },
  );

  it('names the running version beside the heading, and nothing while it is unknown', () => {
    expect(showSection({}).section.querySelector('h2')!.textContent).toBe('Quillmarsh Launcher version 0.6.0');
    cleanup();
    const bare = showSection({ current: '' }).section.querySelector('h2')!;
    expect([bare.textContent, bare.querySelector('small')]).toEqual(['Quillmarsh Launcher', null]);
  });

  it.each([
    { phase: 'available', shown: true },
    { phase: 'error', shown: true },
    { phase: 'downloading', shown: false },
    { phase: 'current', shown: false },
  ] as const)('release notes with their line breaks in phase $phase: $shown', ({ phase, shown }) => {
    const notes = showSection({ phase, version: '0.7.0', notes: 'Faster starts.\nFewer crashes.' }).section.querySelector('.release-notes');
    expect(notes?.innerHTML ?? null).toBe(shown ? 'Faster starts.<br>Fewer crashes.' : null);
  });

  it('the update button updates, the check button checks', () => {
    const offer = showSection({ phase: 'available', version: '0.7.0' });
    act(() => offer.button.click());
    expect([offer.onUpdate.mock.calls.length, offer.onCheck.mock.calls.length]).toEqual([1, 0]);
    cleanup();
    const idle = showSection({ phase: 'current' });
    act(() => idle.button.click());
    expect([idle.onUpdate.mock.calls.length, idle.onCheck.mock.calls.length]).toEqual([0, 1]);
  });
});

import { act, useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ProgressEntry } from '../../records/types';
import type { OverlayFocus } from '../../state/useOverlay';
import { pressEscapeIn } from '../../test/dialogShim';
import { cleanup, render } from '../../test/render';
import { testEntry, testGame } from '../../test/testRecords';
import type { InstallScreenProps } from '../props';
import { CancelDialog } from './CancelDialog';
import { InstallScreen } from './InstallScreen';

afterEach(cleanup);

const MB = 1024 * 1024;
const game = testGame('moss', { title: 'Moss Harbor', latestVersion: '2.0.0', accent: 'rgb(10, 20, 30)' });

interface Options {
  progress?: ProgressEntry | undefined;
  doneMessage?: string;
  focus?: Partial<OverlayFocus>;
  speedHistory?: number[];
}

function props({ progress, doneMessage, focus, speedHistory = [] }: Options): InstallScreenProps {
  return {
    game,
    focus: { gameId: 'moss', kind: 'install', startedAt: 1, ...focus },
    progress,
    doneMessage,
    serverUrl: 'https://api.test',
    speedHistory,
    onHide: vi.fn(),
    onPause: vi.fn(),
    onResume: vi.fn(),
    onCancel: vi.fn(),
    onPlay: vi.fn(),
  };
}

function show(options: Options = {}) {
  const given = props(options);
  const { container, rerender, unmount } = render(<InstallScreen {...given} />);
  const overlay = () => container.querySelector<HTMLElement>('.install-screen')!;
  const text = (selector: string) => overlay().querySelector(selector)?.textContent ?? null;
  return {
    given,
    overlay,
    unmount,
    update: (next: Options) => rerender(<InstallScreen {...given} {...props(next)} />),
    heading: () => text('h2'),
    detail: () => text('.install-detail'),
    kicker: () => text('.install-kicker'),
    // The current stage counted from 1, and whether it carries a check.
    stage: () => {
      const stages = [...overlay().querySelectorAll('.install-stages > li')];
      const now = stages.findIndex((li) => li.classList.contains('now'));
      return [now + 1, stages[now]!.querySelector('svg') !== null];
    },
    buttons: () =>
      [...overlay().querySelectorAll<HTMLButtonElement>('.install-actions button')].map((b) => (b.disabled ? `${b.textContent} (disabled)` : b.textContent)),
    button: (name: string) => [...overlay().querySelectorAll('button')].find((b) => b.textContent === name)!,
    figures: () => [...overlay().querySelectorAll('.install-stats dd')].map((dd) => dd.textContent),
    percent: () => text('.install-pct'),
  };
}

describe('InstallScreen by entry', () => {
  const working = 'Installing Moss Harbor';
  const paused = 'Moss Harbor is paused';
  const pausedDetail = 'Resume when you are ready. The download continues where it stopped.';
  it.each([
    { why: 'no entry yet', heading: working, stage: 1, detail: 'Waiting for the current download to finish', buttons: ['Cancel'] },
    { why: 'queued', progress: testEntry('queued'), heading: working, stage: 1, detail: 'Waiting for the current download to finish', buttons: ['Cancel'] },
    { why: 'preparing, size unknown', progress: testEntry('preparing'), heading: working, stage: 2, detail: 'Getting the file list', buttons: ['Pause', 'Cancel'] },
    {
      why: 'preparing with a size',
      progress: testEntry('preparing', { totalBytes: 10 }),
      heading: working,
      stage: 2,
      detail: 'Checking files already on this PC',
      buttons: ['Pause', 'Cancel'],
    },
    {
      why: 'downloading a file with backslashes',
      progress: testEntry('downloading', { file: 'a\\b\\c.pak', doneBytes: 5, totalBytes: 10 }),
      heading: working,
      stage: 3,
      detail: 'Downloading b/c.pak',
      buttons: ['Pause', 'Cancel'],
    },
    { why: 'installing', progress: testEntry('installing'), heading: working, stage: 4, detail: 'Putting the new files in place', buttons: ['Cancel (disabled)'] },
    { why: 'paused before any byte', progress: testEntry('paused', { totalBytes: 10 }), heading: paused, stage: 2, detail: pausedDetail, buttons: ['Resume', 'Cancel'] },
    { why: 'paused with bytes', progress: testEntry('paused', { doneBytes: 1, totalBytes: 10 }), heading: paused, stage: 3, detail: pausedDetail, buttons: ['Resume', 'Cancel'] },
    {
      why: 'stopped by an error with its message',
      progress: testEntry('error', { message: 'Disk full' }),
      heading: 'Install stopped',
      stage: 2,
      detail: 'Disk full',
      buttons: ['Try again', 'Cancel'],
    },
    {
      why: 'stopped by an error without a message, with bytes',
      progress: testEntry('error', { doneBytes: 3, totalBytes: 10 }),
      heading: 'Install stopped',
      stage: 3,
      detail: 'The download stopped',
      buttons: ['Try again', 'Cancel'],
    },
    { why: 'error with an empty message', progress: testEntry('error', { message: '' }), heading: 'Install stopped', stage: 2, detail: 'The download stopped', buttons: ['Try again', 'Cancel'] },
  ])('$why: stage $stage, "$detail"', ({ progress, heading, stage, detail, buttons }) => {
    const screen = show({ progress });
    const phase = progress?.phase ?? 'queued';
    expect(screen.overlay().className).toBe(`install-screen phase-${phase}`);
    expect([screen.heading(), screen.detail(), screen.stage(), screen.buttons()]).toEqual([heading, detail, [stage, false], buttons]);
    expect(screen.overlay().getAttribute('aria-labelledby')).toBe(screen.overlay().querySelector('h2')!.id);
    expect(screen.overlay().querySelector('.install-hide')!.getAttribute('aria-label')).toBe('Continue in background');
  });

  it('done: the fifth stage checked, 100 %, "Complete", no speed, "Done", and play or back', () => {
    const screen = show({ doneMessage: 'Moss Harbor is installed. Ready to play.' });
    expect(screen.overlay().className).toBe('install-screen phase-done');
    expect([screen.heading(), screen.detail(), screen.stage(), screen.buttons()]).toEqual([
      'Moss Harbor is ready',
      'Moss Harbor is installed. Ready to play.',
      [5, true],
      ['Play now', 'Back to launcher'],
    ]);
    expect([screen.percent(), ...screen.figures().slice(0, 3)]).toEqual(['100%', 'Complete', '–', 'Done']);
    const stages = [...screen.overlay().querySelectorAll('.install-stages > li')];
    expect(stages.map((li) => [li.className, li.querySelector('svg') !== null])).toEqual([
      ...Array.from({ length: 4 }, () => ['stage past', true]),
      ['stage now', true],
    ]);
    expect(screen.overlay().querySelectorAll('.install-bar .lit')).toHaveLength(7);
    expect(screen.overlay().querySelector('.install-hide')!.getAttribute('aria-label')).toBe('Close');
  });

  it.each([
    { kind: 'install', done: 'Installed. Ready to play.' },
    { kind: 'update', done: 'Updated. Ready to play.' },
    { kind: 'repair', done: 'Repaired. Ready to play.' },
  ] as const)('an empty done message reads the $kind sentence', ({ kind, done }) => {
    expect(show({ doneMessage: '', focus: { kind } }).detail()).toBe(done);
  });

  it.each([
    { focus: { kind: 'install' }, kicker: 'New install · v2.0.0', working: 'Installing Moss Harbor', stopped: 'Install stopped' },
    { focus: { kind: 'update', fromVersion: '1.4.0' }, kicker: 'Update · v1.4.0 → v2.0.0', working: 'Updating Moss Harbor', stopped: 'Update stopped' },
    { focus: { kind: 'update' }, kicker: 'New install · v2.0.0', working: 'Updating Moss Harbor', stopped: 'Update stopped' },
    { focus: { kind: 'repair', fromVersion: '2.0.0' }, kicker: 'Repair · v2.0.0', working: 'Repairing Moss Harbor', stopped: 'Repair stopped' },
  ] as const)('kind $focus.kind from $focus.fromVersion: "$kicker"', ({ focus, kicker, working, stopped }) => {
    const screen = show({ progress: testEntry('downloading'), focus });
    expect([screen.kicker(), screen.heading()]).toEqual([kicker, working]);
    screen.update({ progress: testEntry('error'), focus });
    expect(screen.heading()).toBe(stopped);
  });

  it.each([
    { file: 'c.pak', shown: 'Downloading c.pak' },
    { file: 'a/b/c.pak', shown: 'Downloading b/c.pak' },
    { file: 'x\\a/b\\c.pak', shown: 'Downloading b/c.pak' },
    { file: '//a//b//', shown: 'Downloading a/b' },
    { file: '', shown: 'Downloading files' },
    { file: '//', shown: 'Downloading files' },
  ])('downloading "$file" reads "$shown"', ({ file, shown }) => {
    expect(show({ progress: testEntry('downloading', { file }) }).detail()).toBe(shown);
  });

  it('while downloading shows bytes, speed, time left and the speed history; other phases show dashes and an idle line', () => {
    const speedHistory = [1, 2, 3];
    const entry = testEntry('downloading', { doneBytes: 50 * MB, totalBytes: 200 * MB, speedBps: MB / 2 });
    const screen = show({ progress: entry, speedHistory });
    expect([screen.percent(), ...screen.figures()]).toEqual(['25%', '50.0 MB of 200.0 MB', '512 KB/s', '5 min left', '']);
    expect(screen.overlay().querySelector('.install-stats .sparkline')!.getAttribute('class')).toBe('sparkline');

    screen.update({ progress: { ...entry, speedBps: 0 }, speedHistory });
    expect(screen.figures().slice(1, 3)).toEqual(['–', 'Estimating…']);

    screen.update({ progress: { ...entry, phase: 'paused', speedBps: 5 * MB }, speedHistory });
    expect(screen.figures().slice(0, 3)).toEqual(['50.0 MB of 200.0 MB', '–', '–']);
    expect(screen.overlay().querySelector('.install-stats .sparkline')!.getAttribute('class')).toBe('sparkline idle');

    screen.update({ progress: testEntry('preparing'), speedHistory });
    expect([screen.percent(), ...screen.figures().slice(0, 3)]).toEqual(['0%', 'Calculating…', '–', '–']);
  });

  it('fills the bar by bytes, and wholly while installing', () => {
    const lit = (options: Options) => {
      const screen = show(options);
      const bar = screen.overlay().querySelector('.segment-bar')!;
      const count = [bar.className, bar.querySelectorAll('.lit').length];
      screen.unmount();
      return count;
    };
    expect(lit({})).toEqual(['segment-bar install-bar queued', 0]);
    expect(lit({ progress: testEntry('downloading', { doneBytes: 4, totalBytes: 7 }) })).toEqual(['segment-bar install-bar downloading', 4]);
    expect(lit({ progress: testEntry('installing', { doneBytes: 1, totalBytes: 7 }) })).toEqual(['segment-bar install-bar installing', 7]);
    expect(lit({ progress: testEntry('error', { doneBytes: 2, totalBytes: 7 }) })).toEqual(['segment-bar install-bar error', 2]);
  });

  it('draws the heading and the detail anew only when their text changes', () => {
    const screen = show({ progress: testEntry('downloading', { file: 'a.pak' }) });
    const heading = screen.overlay().querySelector('h2');
    const detail = screen.overlay().querySelector('.install-detail');
    screen.update({ progress: testEntry('downloading', { file: 'a.pak', doneBytes: 9, totalBytes: 10 }) });
    expect([screen.overlay().querySelector('h2'), screen.overlay().querySelector('.install-detail')]).toEqual([heading, detail]);
    screen.update({ progress: testEntry('downloading', { file: 'b.pak' }) });
    expect(screen.overlay().querySelector('h2')).toBe(heading);
    expect(screen.overlay().querySelector('.install-detail')).not.toBe(detail);
    screen.update({ progress: testEntry('paused') });
    expect(screen.overlay().querySelector('h2')).not.toBe(heading);
    expect(screen.overlay().getAttribute('aria-labelledby')).toBe(screen.overlay().querySelector('h2')!.id);
  });

  it('each button calls its own callback', () => {
    const cases: [Options, string, keyof InstallScreenProps][] = [
      [{ progress: testEntry('downloading') }, 'Pause', 'onPause'],
      [{ progress: testEntry('downloading') }, 'Cancel', 'onCancel'],
      [{ progress: testEntry('paused') }, 'Resume', 'onResume'],
      [{ progress: testEntry('error') }, 'Try again', 'onResume'],
      [{ doneMessage: 'Ready' }, 'Play now', 'onPlay'],
      [{ doneMessage: 'Ready' }, 'Back to launcher', 'onHide'],
    ];
    for (const [options, name, callback] of cases) {
      const screen = show(options);
      act(() => screen.button(name).click());
      const called = Object.entries(screen.given).filter(([, value]) => vi.isMockFunction(value) && value.mock.calls.length > 0);
      expect(called.map(([key]) => key), name).toEqual([callback]);
      screen.unmount();
    }
    const installing = show({ progress: testEntry('installing') });
    act(() => installing.button('Cancel').click());
    expect(installing.given.onCancel).not.toHaveBeenCalled();
  });

  it('takes the game accent and its picture behind it; the hide button hides', () => {
    const screen = show({ progress: testEntry('downloading') });
    expect(screen.overlay().style.getPropertyValue('--accent')).toBe('rgb(10, 20, 30)');
    expect(screen.overlay().querySelector('.scene .scene-art')).not.toBeNull();
    const hide = screen.overlay().querySelector<HTMLButtonElement>('.install-hide')!;
    expect(hide.title).toBe('Keep going in the background (Esc)');
    act(() => hide.click());
    expect(screen.given.onHide).toHaveBeenCalledTimes(1);
  });
});

describe('InstallScreen and the keyboard', () => {
  const escape = () => act(() => void document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));

  it('takes the focus, hides on Escape unless a dialog is open, and gives the focus back when it goes', () => {
    const opener = document.createElement('button');
    document.body.append(opener);
    opener.focus();
    const screen = show({ progress: testEntry('downloading') });
    expect(document.activeElement).toBe(screen.overlay());

    const dialog = document.createElement('dialog');
    document.body.append(dialog);
    dialog.showModal();
    escape();
    expect(screen.given.onHide).not.toHaveBeenCalled();
    dialog.close();
    screen.button('Pause').focus();
    escape();
    expect(screen.given.onHide).toHaveBeenCalledTimes(1);

    screen.unmount();
    expect(document.activeElement).toBe(opener);
    escape();
    expect(screen.given.onHide).toHaveBeenCalledTimes(1);
    dialog.remove();
    opener.remove();
  });

  it('keeps Tab and Shift+Tab going round its own controls', () => {
    const outside = document.createElement('button');
    document.body.append(outside);
    show({ progress: testEntry('downloading') });
    const tab = (shiftKey = false) =>
      act(() => void document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Tab', shiftKey, bubbles: true, cancelable: true })));
    const focused = () => document.activeElement?.getAttribute('aria-label') ?? document.activeElement?.textContent;
    tab();
    expect(focused()).toBe('Continue in background');
    tab(true);
    expect(focused()).toBe('Cancel');
    tab();
    expect(focused()).toBe('Continue in background');
    outside.focus();
    tab(true);
    expect(focused()).toBe('Cancel');
    outside.remove();
  });

  it('with the cancel dialog over it, a first Escape closes only the dialog, a second hides the overlay', async () => {
    const given = props({ progress: testEntry('downloading') });
    const log: string[] = [];
    function Root() {
      const [asking, setAsking] = useState(true);
      return (
        <>
          <InstallScreen {...given} onHide={() => log.push('hide')} />
          {asking && (
            <CancelDialog
              game={game}
              progress={given.progress!}
              installedVersion={undefined}
              serverUrl=""
              onKeep={() => (log.push('keep'), setAsking(false))}
              onPause={() => {}}
              onConfirm={() => {}}
            />
          )}
        </>
      );
    }
    const { container } = render(<Root />);
    const dialog = container.querySelector('dialog')!;
    expect(document.activeElement?.textContent).toBe('Keep download');
    // As a browser does it: the key goes to the focused control, then the dialog is asked to cancel.
    escape();
    act(() => pressEscapeIn(dialog));
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect([container.querySelector('dialog'), log]).toEqual([null, ['keep']]);
    escape();
    expect(log).toEqual(['keep', 'hide']);
  });
});

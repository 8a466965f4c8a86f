import { afterEach, describe, expect, it, vi } from 'vitest';
import { DRAG_REGION } from '../records/dragRegion';
import { fakeShellBridge } from '../test/fakeShellIpc';
import { watchDragRegions } from './dragRegions';

function windowShell() {
  const shell = fakeShellBridge();
  for (const name of ['window:start_dragging', 'window:internal_toggle_maximize']) shell.answer(name, async () => null);
  return shell;
}

function titleBar() {
  document.body.innerHTML = `
    <header id="bar" ${DRAG_REGION}>
      <span id="mark" ${DRAG_REGION}>Quillmarsh</span>
      <span id="text">Library</span>
      <button id="close">Close</button>
    </header>`;
}

const press = (id: string, init: MouseEventInit) =>
  document.getElementById(id)!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, ...init }));

let stop = () => {};
afterEach(() => {
  stop();
  document.body.innerHTML = '';
});

describe('drag regions', () => {
  it.each([
    { why: 'a primary press on a marked element moves the window', id: 'bar', init: { button: 0, detail: 1 }, sent: ['window:start_dragging'] },
    { why: 'a marked element inside another counts by its own marker', id: 'mark', init: { button: 0, detail: 1 }, sent: ['window:start_dragging'] },
    { why: 'the second press of a double click toggles maximise', id: 'bar', init: { button: 0, detail: 2 }, sent: ['window:internal_toggle_maximize'] },
    { why: 'a button inside a drag region keeps its own press', id: 'close', init: { button: 0, detail: 1 }, sent: [] },
    { why: 'unmarked text inside a drag region does not move the window', id: 'text', init: { button: 0, detail: 1 }, sent: [] },
    { why: 'only the primary button drags', id: 'bar', init: { button: 2, detail: 1 }, sent: [] },
  ])('$why', ({ id, init, sent }) => {
    titleBar();
    const shell = windowShell();
    stop = watchDragRegions(shell);
    press(id, init);
    expect(shell.calls).toEqual(sent.map((name) => ({ name })));
  });

  it('sends nothing once stopped, and has no listener outside the shell', () => {
    titleBar();
    const shell = windowShell();
    watchDragRegions(shell)();
    const outside = vi.spyOn(document, 'addEventListener');
    watchDragRegions(undefined)();
    press('bar', { button: 0, detail: 1 });
    expect(shell.calls).toEqual([]);
    expect(outside).not.toHaveBeenCalled();
  });

  it('swallows a refusal of the shell', async () => {
    titleBar();
    const shell = fakeShellBridge();
    shell.answer('window:start_dragging', () => Promise.reject('Shell operation window:start_dragging is not allowed'));
    stop = watchDragRegions(shell);
    press('bar', { button: 0, detail: 1 });
    // An unhandled rejection would fail the run.
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(shell.calls).toEqual([{ name: 'window:start_dragging' }]);
  });
});

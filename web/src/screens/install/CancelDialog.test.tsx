import { act, StrictMode } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import type { ProgressEntry } from '../../records/types';
import { pressEscapeIn } from '../../test/dialogShim';
import { cleanup, render } from '../../test/render';
import { testEntry, testGame } from '../../test/testRecords';
import { CancelDialog } from './CancelDialog';

afterEach(cleanup);

const MB = 1024 * 1024;
const aTaskLater = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

function show(progress: ProgressEntry, installedVersion?: string, strict = false) {
  const log: string[] = [];
  const callbacks = { onKeep: () => log.push('onKeep'), onPause: () => log.push('onPause'), onConfirm: () => log.push('onConfirm') };
  const game = testGame('moss', { title: 'Moss Harbor', accent: '#123456' });
  const node = <CancelDialog game={game} progress={progress} installedVersion={installedVersion} serverUrl="https://api.test" {...callbacks} />;
  const { container, unmount } = render(strict ? <StrictMode>{node}</StrictMode> : node);
  const dialog = container.querySelector('dialog')!;
  const button = (name: string) => [...dialog.querySelectorAll('button')].find((b) => b.textContent === name);
  const called = () => [...log];
  return { dialog, called, button, unmount, text: () => dialog.querySelector('.cancel-head p')!.textContent };
}

describe('CancelDialog', () => {
  it.each([
    { why: 'an installed game with bytes', entry: testEntry('downloading', { doneBytes: 5 * MB }), installed: '1.2.0', text: 'The part downloaded so far will be deleted. Version 1.2.0 stays installed and you can still play it.' },
    { why: 'an installed game with none', entry: testEntry('queued'), installed: '1.2.0', text: 'The part downloaded so far will be deleted. Version 1.2.0 stays installed and you can still play it.' },
    { why: 'bytes of a game not installed', entry: testEntry('paused', { doneBytes: 5 * MB }), installed: undefined, text: '5.0 MB is already downloaded and will be deleted. If you start again later, it downloads from the beginning.' },
    { why: 'nothing downloaded', entry: testEntry('preparing'), installed: undefined, text: 'Nothing has been downloaded yet.' },
  ])('$why: its text', ({ entry, installed, text }) => {
    expect(show(entry, installed).text()).toBe(text);
  });

  it.each([
    { phase: 'queued', buttons: ['Cancel download', 'Keep download'] },
    { phase: 'preparing', buttons: ['Cancel download', 'Pause instead', 'Keep download'] },
    { phase: 'downloading', buttons: ['Cancel download', 'Pause instead', 'Keep download'] },
    { phase: 'paused', buttons: ['Cancel download', 'Keep download'] },
    { phase: 'error', buttons: ['Cancel download', 'Keep download'] },
  ] as const)('$phase: offers $buttons', ({ phase, buttons }) => {
    const { dialog } = show(testEntry(phase));
    expect([...dialog.querySelectorAll('.cancel-actions button')].map((b) => b.textContent)).toEqual(buttons);
  });

  it('opens as a modal named by its heading and described by its text, the focus on "Keep download"', () => {
    const { dialog, button } = show(testEntry('downloading', { doneBytes: 3, totalBytes: 7 }));
    expect(dialog.open).toBe(true);
    expect(() => dialog.show()).toThrow(expect.objectContaining({ name: 'InvalidStateError' }));
    expect(document.activeElement).toBe(button('Keep download'));
    expect(document.getElementById(dialog.getAttribute('aria-labelledby')!)!.textContent).toBe('Cancel the Moss Harbor download?');
    expect(document.getElementById(dialog.getAttribute('aria-describedby')!)!.textContent).toBe(
      '3 B is already downloaded and will be deleted. If you start again later, it downloads from the beginning.',
    );
    expect(dialog.style.getPropertyValue('--accent')).toBe('#123456');
  });

  it('shows the bar and the percentage only while the size is known', () => {
    const known = show(testEntry('downloading', { doneBytes: 3, totalBytes: 7 }));
    expect([known.dialog.querySelectorAll('.segment-bar .lit').length, known.dialog.querySelector('.cancel-pct')?.textContent]).toEqual([3, '42%']);
    known.unmount();
    const unknown = show(testEntry('preparing'));
    expect([unknown.dialog.querySelector('.segment-bar'), unknown.dialog.querySelector('.cancel-pct')]).toEqual([null, null]);
  });

  it('each button calls its own callback', () => {
    const { button, called } = show(testEntry('downloading'));
    for (const name of ['Cancel download', 'Pause instead', 'Keep download']) act(() => button(name)!.click());
    expect(called()).toEqual(['onConfirm', 'onPause', 'onKeep']);
  });

  it('Escape keeps the download and leaves the closing to whoever shows it; a close the browser makes keeps it too', async () => {
    const { dialog, called } = show(testEntry('downloading'));
    act(() => pressEscapeIn(dialog));
    await aTaskLater();
    expect([dialog.open, called()]).toEqual([true, ['onKeep']]);
    act(() => dialog.close());
    await aTaskLater();
    expect(called()).toEqual(['onKeep', 'onKeep']);
  });

  it('a press on the backdrop keeps the download; one in the card or on its edge does not', () => {
    const { dialog, called } = show(testEntry('downloading'));
    dialog.getBoundingClientRect = () => new DOMRect(100, 100, 600, 300);
    const press = (target: Element, clientX: number, clientY: number) =>
      act(() => void target.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, clientX, clientY })));
    press(dialog.querySelector('.cancel-card h2')!, 300, 200);
    press(dialog, 101, 399);
    expect(called()).toEqual([]);
    press(dialog, 50, 200);
    press(dialog, 300, 401);
    expect(called()).toEqual(['onKeep', 'onKeep']);
  });

  it('closes when it goes away, giving the focus back, without a word of its own', async () => {
    const opener = document.createElement('button');
    document.body.append(opener);
    opener.focus();
    const { dialog, called, unmount } = show(testEntry('downloading'));
    unmount();
    await aTaskLater();
    expect([dialog.open, document.activeElement, called()]).toEqual([false, opener, []]);
    opener.remove();
  });

  it('stays open when its effects run twice, as in strict mode, with no close left over', async () => {
    const { dialog, called, button } = show(testEntry('downloading'), undefined, true);
    await aTaskLater();
    expect([dialog.open, called(), document.activeElement]).toEqual([true, [], button('Keep download')]);
  });
});

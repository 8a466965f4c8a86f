import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Library, ProgressEntry } from '../../records/types';
import { fakeActions } from '../../test/fakeActions';
import { cleanup, render } from '../../test/render';
import { testEntry, testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { ManageMenu } from './ManageMenu';

afterEach(() => {
  cleanup();
  document.querySelectorAll('.outside').forEach((element) => element.remove());
});

const game = testGame('moss', { title: 'Moss Lantern', latestVersion: '1.1.0' });

function libraryWith(installedVersion: string | null, entry?: ProgressEntry): Library {
  return testLibrary({
    games: [game],
    installed: new Map(installedVersion ? [['moss', testInstalled('moss', installedVersion)]] : []),
    progress: new Map(entry ? [['moss', { ...entry, gameId: 'moss' }]] : []),
  });
}

function show(library: Library) {
  const actions = fakeActions();
  const outside = document.createElement('button');
  outside.className = 'outside';
  document.body.append(outside);
  const { container, rerender } = render(<ManageMenu game={game} library={library} actions={actions} />);
  const gear = () => container.querySelector<HTMLButtonElement>('button[aria-haspopup="menu"]');
  const items = () => [...container.querySelectorAll<HTMLButtonElement>('[role="menu"] [role="menuitem"]')];
  const labels = () => items().map((item) => item.textContent);
  const choose = (label: string) => act(() => items().find((item) => item.textContent === label)!.click());
  const toggle = () => act(() => gear()!.click());
  return {
    actions, gear, items, labels, choose, toggle,
    pressOutside: () => act(() => void outside.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))),
    pressInside: () => act(() => void items()[0]!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))),
    key: (key: string) =>
      act(() => void (document.activeElement ?? document.body).dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }))),
    update: (next: Library) => rerender(<ManageMenu game={game} library={next} actions={actions} />),
  };
}

describe('ManageMenu', () => {
  it.each([
    { why: 'queued', library: libraryWith('1.0.3', testEntry('queued')), entries: ['Remove from queue'] },
    { why: 'preparing', library: libraryWith(null, testEntry('preparing')), entries: ['Cancel download'] },
    { why: 'downloading an update', library: libraryWith('1.0.3', testEntry('downloading')), entries: ['Cancel download'] },
    { why: 'paused', library: libraryWith(null, testEntry('paused')), entries: ['Cancel download'] },
    { why: 'stopped by an error', library: libraryWith('1.0.3', testEntry('error')), entries: ['Cancel download'] },
    { why: 'ready', library: libraryWith('1.1.0'), entries: ['Repair files', 'Uninstall'] },
    { why: 'with an update', library: libraryWith('1.0.3'), entries: ['Repair files', 'Uninstall'] },
    { why: 'installing', library: libraryWith('1.0.3', testEntry('installing')), entries: null },
    { why: 'not installed and idle', library: libraryWith(null), entries: null },
    { why: 'done but not yet in the installed list', library: libraryWith(null, testEntry('done')), entries: null },
  ])('$why: $entries', ({ library, entries }) => {
    const menu = show(library);
    if (entries === null) {
      expect(menu.gear()).toBeNull();
      return;
    }
    expect([menu.gear()!.getAttribute('aria-label'), menu.gear()!.getAttribute('aria-expanded')]).toEqual(['Manage', 'false']);
    expect(menu.items()).toEqual([]);
    menu.toggle();
    expect(menu.gear()!.getAttribute('aria-expanded')).toBe('true');
    expect(menu.labels()).toEqual(entries);
    expect(document.activeElement).toBe(menu.items()[0]);
  });

  it.each([
    { label: 'Remove from queue', library: libraryWith('1.0.3', testEntry('queued')), action: 'dequeue', arg: 'moss' },
    { label: 'Cancel download', library: libraryWith(null, testEntry('downloading')), action: 'cancel', arg: 'moss' },
    { label: 'Repair files', library: libraryWith('1.1.0'), action: 'repair', arg: game },
  ] as const)('"$label" calls $action once and closes the menu', ({ label, library, action, arg }) => {
    const menu = show(library);
    menu.toggle();
    menu.choose(label);
    expect(menu.actions[action]).toHaveBeenCalledTimes(1);
    expect(menu.actions[action]).toHaveBeenCalledWith(arg);
    expect(menu.items()).toEqual([]);
    expect(document.activeElement).toBe(menu.gear());
  });

  it('uninstalls only after the confirming second choice, which names the game', () => {
    const menu = show(libraryWith('1.1.0'));
    menu.toggle();
    menu.choose('Uninstall');
    expect(menu.actions.uninstall).not.toHaveBeenCalled();
    expect(menu.labels()).toEqual(['Repair files', 'Yes, uninstall Moss Lantern']);
    expect(menu.items()[1]!.className).toBe('danger');
    // A press inside the menu is not a press outside it.
    menu.pressInside();
    menu.choose('Yes, uninstall Moss Lantern');
    expect(menu.actions.uninstall.mock.calls).toEqual([[game]]);
    expect(menu.items()).toEqual([]);
    menu.toggle();
    expect(menu.labels()).toEqual(['Repair files', 'Uninstall']);
  });

  it.each([
    { how: 'the gear', close: (m: ReturnType<typeof show>) => m.toggle() },
    { how: 'a press outside', close: (m: ReturnType<typeof show>) => m.pressOutside() },
    { how: 'Escape', close: (m: ReturnType<typeof show>) => m.key('Escape') },
    { how: 'Tab out of it', close: (m: ReturnType<typeof show>) => m.key('Tab') },
    { how: 'another item', close: (m: ReturnType<typeof show>) => m.choose('Repair files') },
  ])('closing by $how disarms the uninstall', ({ close }) => {
    const menu = show(libraryWith('1.0.3'));
    menu.toggle();
    menu.choose('Uninstall');
    close(menu);
    expect(menu.items()).toEqual([]);
    menu.toggle();
    expect(menu.labels()).toEqual(['Repair files', 'Uninstall']);
    expect(menu.actions.uninstall).not.toHaveBeenCalled();
  });

  it('disarms when a sync takes the game up while the menu is open, and shows its own entries', () => {
    const menu = show(libraryWith('1.0.3'));
    menu.toggle();
    menu.choose('Uninstall');
    menu.update(libraryWith('1.0.3', testEntry('queued')));
    expect(menu.labels()).toEqual(['Remove from queue']);
    menu.update(libraryWith('1.0.3'));
    expect(menu.labels()).toEqual(['Repair files', 'Uninstall']);
  });

  it('closes when its entries go while installing, and comes back closed and disarmed', () => {
    const menu = show(libraryWith('1.0.3'));
    menu.toggle();
    menu.choose('Uninstall');
    menu.update(libraryWith('1.0.3', testEntry('installing')));
    expect(menu.gear()).toBeNull();
    menu.update(libraryWith('1.1.0'));
    expect([menu.gear()!.getAttribute('aria-expanded'), menu.items().length]).toEqual(['false', 0]);
    menu.toggle();
    expect(menu.labels()).toEqual(['Repair files', 'Uninstall']);
  });

  it('moves between its items with the arrow keys and returns to the gear on Escape', () => {
    const menu = show(libraryWith('1.1.0'));
    menu.toggle();
    menu.key('ArrowDown');
    expect(document.activeElement?.textContent).toBe('Uninstall');
    menu.key('ArrowDown');
    expect(document.activeElement?.textContent).toBe('Repair files');
    menu.key('ArrowUp');
    expect(document.activeElement?.textContent).toBe('Uninstall');
    menu.key('Escape');
    expect([menu.items().length, document.activeElement]).toEqual([0, menu.gear()]);
  });

  it('listens for presses outside only while open', () => {
    const add = vi.spyOn(document, 'addEventListener');
    const menu = show(libraryWith('1.1.0'));
    const presses = () => add.mock.calls.filter(([type]) => type === 'mousedown').length;
    expect(presses()).toBe(0);
    menu.toggle();
    expect(presses()).toBe(1);
    add.mockRestore();
  });
});

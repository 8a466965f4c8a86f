import { afterEach, describe, expect, it } from 'vitest';
import { pressEscapeIn } from './dialogShim';

// A page with a button that opens a dialog holding a disabled and an enabled button.
function page() {
  document.body.innerHTML = `
    <button id="opener">Cancel download</button>
    <dialog id="dialog"><button disabled>Wait</button><button id="keep">Keep downloading</button></dialog>`;
  const opener = document.getElementById('opener') as HTMLButtonElement;
  const dialog = document.getElementById('dialog') as HTMLDialogElement;
  const closes: string[] = [];
  dialog.addEventListener('close', () => closes.push(dialog.returnValue));
  opener.focus();
  return { opener, dialog, closes };
}

const aTaskLater = () => new Promise((resolve) => setTimeout(resolve, 0));

afterEach(() => {
  document.body.innerHTML = '';
});

describe('the dialog stand-in', () => {
  it('opens as a modal, closes with a result, and tells so a task later', async () => {
    const { dialog, closes } = page();
    expect(dialog.returnValue).toBe('');
    dialog.showModal();
    expect(dialog.open).toBe(true);
    dialog.showModal();
    expect(dialog.open).toBe(true);

    dialog.close('cancel');
    dialog.close('ignored once closed');
    expect([dialog.open, dialog.returnValue]).toEqual([false, 'cancel']);
    expect(closes).toEqual([]);
    await aTaskLater();
    expect(closes).toEqual(['cancel']);

    // A close without a result keeps the last one.
    dialog.show();
    dialog.close();
    await aTaskLater();
    expect(closes).toEqual(['cancel', 'cancel']);
  });

  it.each([
    { why: 'a modal dialog cannot become non-modal', first: 'showModal', then: 'show' },
    { why: 'a non-modal dialog cannot become modal', first: 'show', then: 'showModal' },
  ] as const)('throws InvalidStateError: $why', ({ first, then }) => {
    const { dialog } = page();
    dialog[first]();
    expect(() => dialog[then]()).toThrow(expect.objectContaining({ name: 'InvalidStateError' }));
    expect(dialog.open).toBe(true);
  });

  it('refuses to show a detached dialog as a modal', () => {
    const dialog = document.createElement('dialog');
    expect(() => dialog.showModal()).toThrow(expect.objectContaining({ name: 'InvalidStateError' }));
    expect(dialog.open).toBe(false);
  });

  it('moves the focus to the first enabled control, or the one marked autofocus, and back on close', () => {
    const { opener, dialog } = page();
    dialog.showModal();
    expect(document.activeElement?.id).toBe('keep');
    dialog.close();
    expect(document.activeElement).toBe(opener);

    dialog.insertAdjacentHTML('beforeend', '<input id="reason" autofocus>');
    dialog.showModal();
    expect(document.activeElement?.id).toBe('reason');
  });

  it('leaves the focus where the page moved it outside the dialog', () => {
    const { dialog } = page();
    document.body.insertAdjacentHTML('beforeend', '<input id="search">');
    dialog.showModal();
    (document.getElementById('search') as HTMLInputElement).focus();
    dialog.close();
    expect(document.activeElement?.id).toBe('search');
  });

  it.each([
    { why: 'Escape closes a modal dialog, keeping its result', prevent: false, open: true, after: false },
    { why: 'a cancel handler that prevents it keeps the dialog open', prevent: true, open: true, after: true },
    { why: 'Escape does nothing to a closed dialog', prevent: false, open: false, after: false },
  ])('$why', async ({ prevent, open, after }) => {
    const { dialog, closes } = page();
    const cancels: boolean[] = [];
    dialog.addEventListener('cancel', (event) => {
      cancels.push(event.cancelable);
      if (prevent) event.preventDefault();
    });
    dialog.returnValue = 'kept';
    if (open) dialog.showModal();
    pressEscapeIn(dialog);
    await aTaskLater();
    expect(dialog.open).toBe(after);
    expect(cancels).toEqual(open ? [true] : []);
    expect(closes).toEqual(open && !after ? ['kept'] : []);
  });
});

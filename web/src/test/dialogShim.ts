// jsdom reflects a dialog's `open` attribute and nothing more. This stand-in gives it the
// browser's show, showModal and close: the same InvalidStateError cases, `returnValue`, the
// focus moved into the dialog and back to where it was, and a `close` event that arrives a
// task later, as a browser queues it.
const modal = new WeakSet<HTMLDialogElement>();
const returnValues = new WeakMap<HTMLDialogElement, string>();
const openedFrom = new WeakMap<HTMLDialogElement, Element | null>();

const FOCUSABLE = 'button, input, select, textarea, a[href], [tabindex]:not([tabindex="-1"])';

function invalidState(message: string): DOMException {
  return new DOMException(message, 'InvalidStateError');
}

function open(dialog: HTMLDialogElement, asModal: boolean) {
  openedFrom.set(dialog, dialog.ownerDocument.activeElement);
  dialog.setAttribute('open', '');
  if (asModal) modal.add(dialog);
  else modal.delete(dialog);
  const wanted = dialog.hasAttribute('autofocus')
    ? dialog
    : (dialog.querySelector<HTMLElement>('[autofocus]') ??
      [...dialog.querySelectorAll<HTMLElement>(FOCUSABLE)].find((element) => !element.matches(':disabled')) ??
      dialog);
  wanted.focus();
}

// True while the dialog is open as a modal one; removing `open` by hand ends that too.
const isModal = (dialog: HTMLDialogElement) => dialog.hasAttribute('open') && modal.has(dialog);

export function installDialogShim(): void {
  const proto = HTMLDialogElement.prototype;
  if ('showModal' in proto) return;
  Object.defineProperties(proto, {
    returnValue: {
      configurable: true,
      get(this: HTMLDialogElement) {
        return returnValues.get(this) ?? '';
      },
      set(this: HTMLDialogElement, value: unknown) {
        returnValues.set(this, String(value));
      },
    },
    show: {
      configurable: true,
      writable: true,
      value(this: HTMLDialogElement) {
        if (this.hasAttribute('open')) {
          if (!isModal(this)) return;
          throw invalidState('The dialog is already open as a modal dialog.');
        }
        open(this, false);
      },
    },
    showModal: {
      configurable: true,
      writable: true,
      value(this: HTMLDialogElement) {
        if (this.hasAttribute('open')) {
          if (isModal(this)) return;
          throw invalidState('The dialog is already open as a non-modal dialog.');
        }
        if (!this.isConnected) throw invalidState('The dialog is not in a document.');
        open(this, true);
      },
    },
    close: {
      configurable: true,
      writable: true,
      value(this: HTMLDialogElement, result?: string) {
        if (!this.hasAttribute('open')) return;
        this.removeAttribute('open');
        modal.delete(this);
        if (result !== undefined) this.returnValue = result;
        const back = openedFrom.get(this);
        openedFrom.delete(this);
        const active = this.ownerDocument.activeElement;
        if (back instanceof HTMLElement && (active === null || active === this.ownerDocument.body || this.contains(active))) {
          back.focus();
        }
        setTimeout(() => this.dispatchEvent(new Event('close')), 0);
      },
    },
  });
}

/** What a browser does when the user presses Escape in an open modal dialog. */
export function pressEscapeIn(dialog: HTMLDialogElement): void {
  if (!isModal(dialog)) return;
  if (dialog.dispatchEvent(new Event('cancel', { cancelable: true }))) dialog.close();
}

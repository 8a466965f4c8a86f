import { act } from 'react';

const valueSetter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;

/** Puts a text into a field as typing does: React sees the change only through the native
 *  setter followed by an input event. */
export function typeInto(input: HTMLInputElement, text: string): void {
  act(() => {
    valueSetter.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

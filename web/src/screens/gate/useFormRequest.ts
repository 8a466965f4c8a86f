import { useState } from 'react';
import { formError, type FormFailure } from './formError';

interface Request<T> {
  send(): Promise<T>;
  onDone(value: T): void;
  // A failure the form found in its own input: shown, and nothing is sent.
  check?: FormFailure | null;
  // Most answers take the gate away, so the form stays busy; a form that stays frees itself.
  staysOpen?: boolean;
}

/** One request at a time from a gate form, with its failure kept for the form to show. */
export function useFormRequest() {
  const [error, setError] = useState<FormFailure | null>(null);
  const [busy, setBusy] = useState(false);

  function run<T>({ send, onDone, check = null, staysOpen = false }: Request<T>) {
    if (busy) return;
    setError(check);
    if (check) return;
    setBusy(true);
    send().then(
      (value) => {
        onDone(value);
        if (staysOpen) setBusy(false);
      },
      (failure: unknown) => {
        setError(formError(failure));
        setBusy(false);
      },
    );
  }

  return { error, busy, run };
}

import { useCallback, useEffect, useRef, useState } from 'react';

export const toastMs = 5_000;

export interface Toast {
  // The text on show; empty when none.
  text: string;
  show(text: string): void;
}

// One text at a time: a new text replaces the old and restarts the one timer.
export function useToast(): Toast {
  const [text, setText] = useState('');
  const timer = useRef<number | undefined>(undefined);

  const show = useCallback((next: string) => {
    window.clearTimeout(timer.current);
    setText(next);
    timer.current = window.setTimeout(() => setText(''), toastMs);
  }, []);

  useEffect(() => () => window.clearTimeout(timer.current), []);

  return { text, show };
}

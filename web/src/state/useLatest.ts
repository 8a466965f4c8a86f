import { useLayoutEffect, useRef, type RefObject } from 'react';

/** A reference that follows `value` once each render is committed, for callbacks made once
 *  (timers, event handlers, subscriptions) that must read the latest value. Layout effects run
 *  before every other effect, so effects of the same render read it fresh too. */
export function useLatest<T>(value: T): RefObject<T> {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}

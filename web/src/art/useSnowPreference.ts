import { useEffect, useState } from 'react';
import { reducedMotion } from './reducedMotion';
import { readSnowPreference, setSnowPreference, snowEvent } from './snowPreference';

/** The snow switch state, following every change made anywhere in the page. A system
 *  request for reduced motion keeps it off whatever is stored or announced. */
export function useSnowPreference(): { snow: boolean; setSnowPreference: (on: boolean) => void } {
  const [snow, setSnow] = useState(() => !reducedMotion && readSnowPreference());
  useEffect(() => {
    if (reducedMotion) return undefined;
    const follow = (event: Event) => {
      const detail = (event as CustomEvent<unknown>).detail;
      if (typeof detail === 'boolean') setSnow(detail);
    };
    window.addEventListener(snowEvent, follow);
    return () => window.removeEventListener(snowEvent, follow);
  }, []);
  return { snow, setSnowPreference };
}

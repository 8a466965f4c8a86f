import { browserEnvironment, type PageEnvironment } from './pageEnvironment';

export const reducedMotionQuery = '(prefers-reduced-motion: reduce)';

export function readReducedMotion(env: PageEnvironment): boolean {
  try {
    return env.matches(reducedMotionQuery);
  } catch {
    return false;
  }
}

/** Read once when the script loads; a later change of the system setting is not followed. */
export const reducedMotion: boolean = readReducedMotion(browserEnvironment);

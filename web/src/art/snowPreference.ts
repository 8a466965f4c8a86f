export const snowKey = 'qm-xmas-snow';
export const snowEvent = 'qm-snow';

/** Anything but a stored "off" means on, also when storage cannot be read. */
export function readSnowPreference(): boolean {
  try {
    return localStorage.getItem(snowKey) !== 'off';
  } catch {
    return true;
  }
}

/** Stores the choice and tells every mounted switch and canvas; the event carries it even
 *  when storage fails, so the choice still holds for this run. */
export function setSnowPreference(on: boolean): void {
  try {
    localStorage.setItem(snowKey, on ? 'on' : 'off');
  } catch {
    // ignored on purpose
  }
  window.dispatchEvent(new CustomEvent<boolean>(snowEvent, { detail: on }));
}

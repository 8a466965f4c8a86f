import { browserEnvironment, type PageEnvironment } from './pageEnvironment';

export const seasonKey = 'qm-season';

/** December and the first six days of January, by the local calendar. */
export function inFestiveDates(date: Date): boolean {
  const month = date.getMonth();
  return month === 11 || (month === 0 && date.getDate() <= 6);
}

// The address query steers the stored override ("on", "off"; "auto" forgets it). Storage
// that cannot be used leaves the calendar to decide.
function readOverride(env: PageEnvironment): string | null {
  const asked = new URLSearchParams(env.query()).get('season');
  try {
    const storage = env.storage();
    if (asked === 'on' || asked === 'off') storage.setItem(seasonKey, asked);
    else if (asked === 'auto') storage.removeItem(seasonKey);
    return storage.getItem(seasonKey);
  } catch {
    return null;
  }
}

export function decideSeason(env: PageEnvironment): boolean {
  const override = readOverride(env);
  if (override === 'on') return true;
  if (override === 'off') return false;
  return inFestiveDates(env.now());
}

/** Decided once when the script loads and kept for the page's life. */
export const festiveSeason: boolean = decideSeason(browserEnvironment);

/** Lets the style sheet dress the page for the season: the class `xmas` on the root. */
export function applySeasonClass(root: Element = document.documentElement): void {
  root.classList.toggle('xmas', festiveSeason);
}

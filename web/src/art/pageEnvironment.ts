// What the season and motion decisions read from the browser when the main script loads.
// The decisions take it as an argument, so tests hand them another page.
export interface PageEnvironment {
  /** The current moment; its local calendar day decides the season. */
  now(): Date;
  /** The page address's query text, "?season=on" and the like. */
  query(): string;
  /** Local storage; may throw where storage cannot be used. */
  storage(): Storage;
  /** Whether a media query matches; false where media queries are unknown. */
  matches(mediaQuery: string): boolean;
}

export const browserEnvironment: PageEnvironment = {
  now: () => new Date(),
  query: () => window.location.search,
  storage: () => window.localStorage,
  matches: (mediaQuery) => typeof window.matchMedia === 'function' && window.matchMedia(mediaQuery).matches,
};

// jsdom has no media queries. This stand-in answers every query with `matches` from the set
// that a test switches on through `setMatchingMedia`.
const matching = new Set<string>();

export function setMatchingMedia(...queries: string[]): void {
  matching.clear();
  for (const query of queries) matching.add(query);
}

export function installMatchMediaShim(): void {
  window.matchMedia = (query: string): MediaQueryList =>
    ({
      matches: matching.has(query),
      media: query,
      onchange: null,
      addEventListener: () => {},
      removeEventListener: () => {},
      addListener: () => {},
      removeListener: () => {},
      dispatchEvent: () => false,
    }) as MediaQueryList;
}

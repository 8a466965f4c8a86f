import { catalogueFrom, type Catalogue } from './catalogue';

/** Module importers by path, as `import.meta.glob` gives them; the file name is the code. */
export type PackModules = Record<string, () => Promise<unknown>>;

/** A pack's catalogue, or undefined when the code has no pack or it fails to load. */
export type PackLoader = (code: string) => Promise<Catalogue | undefined>;

const fileCode = (path: string) => /([^/]+)\.ts$/.exec(path)?.[1];

export function createPackLoader(modules: PackModules): PackLoader {
  const importers = new Map<string, () => Promise<unknown>>();
  for (const [path, load] of Object.entries(modules)) {
    const code = fileCode(path);
    if (code) importers.set(code, load);
  }
  // A pack is fetched once for the life of the page; a failed load may be tried again.
  const loads = new Map<string, Promise<Catalogue | undefined>>();
  return (code) => {
    const known = loads.get(code);
    if (known) return known;
    const load = importers.get(code);
    if (!load) return Promise.resolve(undefined);
    const pending = load()
      .then(
        (module) => catalogueFrom(typeof module === 'object' && module !== null ? (module as { default?: unknown }).default : undefined),
        () => undefined,
      )
      .then((catalogue) => {
        if (!catalogue) loads.delete(code);
        return catalogue;
      });
    loads.set(code, pending);
    return pending;
  };
}

import type { Plugin } from 'vite';
import { configDefaults, defineConfig } from 'vitest/config';

// Files named *.los-angeles.test.ts run with the local time zone west of UTC, where a date
// read as UTC midnight shows the day before.
const westOfUtc = '**/*.los-angeles.test.ts';

// React's packages are CommonJS modules, and the bundle reads a named import of such a module
// off its exports object at every use: `(0,k.jsx)(…)` at each of the page's ~740 elements,
// `(0,l.useState)(…)` at each hook. The page's own modules import them through a module that
// copies what they use into bindings of its own, so that each call is a plain `j(…)`. A name
// the page imports that is missing here fails the build.
const bindingsOf: Record<string, readonly string[]> = {
  'react/jsx-runtime': ['jsx', 'jsxs', 'Fragment'],
  react: [
    'Fragment', 'StrictMode', 'createContext', 'createElement', 'useCallback', 'useContext',
    'useEffect', 'useId', 'useLayoutEffect', 'useMemo', 'useRef', 'useState', 'useSyncExternalStore',
  ],
};

function reactBindings(): Plugin {
  const prefix = '\0bindings:';
  return {
    name: 'react-bindings',
    enforce: 'pre',
    apply: 'build',
    resolveId(source, importer) {
      const ours = importer !== undefined && !importer.startsWith(prefix) && !importer.includes('/node_modules/');
      return ours && source in bindingsOf ? prefix + source : null;
    },
    load(id) {
      if (!id.startsWith(prefix)) return null;
      const source = id.slice(prefix.length);
      return `import * as module from '${source}';\nexport const { ${bindingsOf[source]!.join(', ')} } = module;\n`;
    },
  };
}

// Vite wraps each dynamic import in a helper that first preloads the imported chunk's own
// imports and style sheets and reports failures as an event. The language packs, the only
// dynamic imports, have neither, and the page listens for no such event: the plain import
// is all the helper would do, in some 1,900 bytes less.
function plainDynamicImports(): Plugin {
  return {
    name: 'plain-dynamic-imports',
    enforce: 'pre',
    apply: 'build',
    load(id) {
      return id === '\0vite/preload-helper.js' ? 'export const __vitePreload = (load) => load();\n' : null;
    },
  };
}

export default defineConfig({
  plugins: [reactBindings(), plainDynamicImports()],
  build: {
    // No module preload: the page's one script needs no polyfill for it, and the language
    // packs it imports have no dependencies to preload.
    modulePreload: false,
    // The native build embeds the repository's top-level dist/; it lies outside this
    // folder, so Vite only empties it when told to.
    outDir: '../dist',
    emptyOutDir: true,
  },
  test: {
    environment: 'jsdom',
    setupFiles: ['src/test/setup.ts'],
    // Each test file gets a fresh context inside a few long-lived workers. A worker of its own
    // per file loads jsdom anew every time, and on a busy machine a worker that has not started
    // within Vitest's fixed minute fails the run.
    pool: 'vmForks',
    // A limit catches a stuck test, never a slow one: far above the slowest test seen on a
    // machine busy with two processes per core.
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // A test on the fake clock gets every clock the page reads, so the time it sees never
    // depends on how fast the machine runs it; only promises stay real. It starts at one
    // fixed moment, out of the festive season, unless the test sets its own.
    fakeTimers: {
      now: Date.UTC(2026, 5, 10, 12),
      toFake: [
        'setTimeout',
        'clearTimeout',
        'setInterval',
        'clearInterval',
        'setImmediate',
        'clearImmediate',
        'requestAnimationFrame',
        'cancelAnimationFrame',
        'requestIdleCallback',
        'cancelIdleCallback',
        'Date',
        'performance',
      ],
    },
    projects: [
      {
        extends: true,
        test: { name: 'page', exclude: [...configDefaults.exclude, westOfUtc] },
      },
      {
        extends: true,
        test: { name: 'los-angeles', include: [`src/${westOfUtc}`], env: { TZ: 'America/Los_Angeles' } },
      },
    ],
  },
});

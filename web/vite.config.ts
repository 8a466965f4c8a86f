import type { Plugin } from 'vite';
import { configDefaults, defineConfig } from 'vitest/config';

// Files named *.los-angeles.test.ts run with the local time zone west of UTC, where a date
// read as UTC midnight shows the day before.
const westOfUtc = '**/*.los-angeles.test.ts';

// React's JSX runtime is a CommonJS module, and the bundle reads a named import of such a
// module off its exports object at every use: `(0,k.jsx)(…)` at each of the page's ~740
// elements. Importing it through a module that copies the three functions into bindings of
// its own makes each call a plain `j(…)`.
function jsxRuntimeBindings(): Plugin {
  const bindings = '\0jsx-runtime-bindings';
  return {
    name: 'jsx-runtime-bindings',
    enforce: 'pre',
    apply: 'build',
    resolveId(source, importer) {
      return source === 'react/jsx-runtime' && importer !== bindings ? bindings : null;
    },
    load(id) {
      if (id !== bindings) return null;
      return "import * as runtime from 'react/jsx-runtime';\nexport const { jsx, jsxs, Fragment } = runtime;\n";
    },
  };
}

export default defineConfig({
  plugins: [jsxRuntimeBindings()],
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

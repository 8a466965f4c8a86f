import { configDefaults, defineConfig } from 'vitest/config';

// Files named *.los-angeles.test.ts run with the local time zone west of UTC, where a date
// read as UTC midnight shows the day before.
const westOfUtc = '**/*.los-angeles.test.ts';

export default defineConfig({
  build: {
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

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

import { defineConfig } from 'vitest/config';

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
  },
});

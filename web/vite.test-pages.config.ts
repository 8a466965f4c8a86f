import { defineConfig } from 'vite';

// Pages that only the Chromium tests load, with the modules they import. They are built
// outside dist/, which the launcher embeds whole. Paths are relative to test-pages/.
const pages = ['bridge.html', 'account.html', 'festive.html', 'languages.html'];

export default defineConfig({
  root: 'test-pages',
  base: '/test/',
  build: {
    outDir: '../../e2e/interface/built',
    emptyOutDir: true,
    rolldownOptions: { input: pages },
  },
});

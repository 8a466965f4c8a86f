// The dock of the built page's root and what drives it: a `sync-progress` report as the
// native side sends it, and what the dock shows, read in one go.

// A report of a 1000-byte sync; `extra` replaces or adds fields.
export function report(gameId, phase, extra = {}) {
  return { gameId, phase, doneBytes: 0, totalBytes: 1000, speedBps: 0, file: '', message: null, ...extra };
}

// Sends a report to the page as the native side does.
export const emitProgress = (page, payload) => page.evaluate((p) => window.__FAKE_SHELL__.emit('sync-progress', p), payload);

// The dock's phase class, its main text and its small line, or null when no dock shows.
export const dock = (page) =>
  page.evaluate(() => {
    const shown = document.querySelector('.app .dock');
    return shown && {
      phase: shown.className.replace(/^dock /, ''),
      title: shown.querySelector('.dock-title').textContent,
      line: shown.querySelector('.dock-line').textContent,
    };
  });

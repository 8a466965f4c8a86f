// How long the page's main thread keeps a 10 ms timer waiting: a chain of 10 ms timers
// records the time between firings; a firing late by a long task shows as a long gap.

/** Page script: starts the probe on `window.__qmGaps`. */
export const startGapProbe = `
  const probe = { gaps: [], last: performance.now(), timer: 0 };
  const tick = () => {
    const now = performance.now();
    probe.gaps.push(now - probe.last);
    probe.last = now;
    probe.timer = setTimeout(tick, 10);
  };
  probe.timer = setTimeout(tick, 10);
  window.__qmGaps = probe;`;

/** Page script: stops the probe and returns the gaps in milliseconds. */
export const takeGaps = `
  const probe = window.__qmGaps;
  clearTimeout(probe.timer);
  delete window.__qmGaps;
  return probe.gaps;`;

/** p95 and max of the gaps, and how many were over 50 ms. */
export function gapFigures(gaps) {
  if (gaps.length === 0) return { p95: NaN, max: NaN, over50: 0, count: 0 };
  const sorted = [...gaps].sort((a, b) => a - b);
  const p95 = sorted[Math.min(sorted.length - 1, Math.ceil(sorted.length * 0.95) - 1)];
  return { p95, max: sorted.at(-1), over50: gaps.filter((g) => g > 50).length, count: gaps.length };
}

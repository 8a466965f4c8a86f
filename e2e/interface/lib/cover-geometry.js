// Reads, in the page, where each drawn cover's shapes actually lie: the SVG geometry as the
// browser parsed and laid it out (numbers rounded to 0.001), never its pixels. Each cover is
// measured in its own view box, and its disc also in CSS pixels relative to the cover box,
// which shows the "slice" scaling at work.
export function readCoverGeometry() {
  const round = (n) => Math.round(n * 1000) / 1000;
  const length = (animated) => round(animated.baseVal.value);
  return [...document.querySelectorAll('.cover svg')].map((svg) => {
    const box = svg.getBoundingClientRect();
    const [field, stripes, disc, highlight, ring, text] = svg.children;
    const m = stripes.transform.baseVal.consolidate().matrix;
    const circle = (c) => ({ cx: length(c.cx), cy: length(c.cy), r: length(c.r), fill: c.getAttribute('fill') });
    const drawnDisc = disc.getBoundingClientRect();
    return {
      label: svg.getAttribute('aria-label'),
      viewBox: svg.getAttribute('viewBox'),
      preserveAspectRatio: svg.getAttribute('preserveAspectRatio'),
      field: { width: length(field.width), height: length(field.height), fill: field.getAttribute('fill') },
      stripeTransform: [m.a, m.b, m.c, m.d, m.e, m.f].map(round),
      stripes: [...stripes.children].map((s) => ({
        x: length(s.x),
        y: length(s.y),
        width: length(s.width),
        height: length(s.height),
        opacity: round(Number(getComputedStyle(s).opacity)),
      })),
      disc: circle(disc),
      highlight: circle(highlight),
      ring: { ...circle(ring), strokeWidth: round(parseFloat(getComputedStyle(ring).strokeWidth)) },
      discInBox: [drawnDisc.x - box.x, drawnDisc.y - box.y, drawnDisc.width, drawnDisc.height].map(round),
      fontSize: round(parseFloat(getComputedStyle(text).fontSize)),
      lines: [...text.querySelectorAll('tspan')].map((line) => {
        const start = line.getStartPositionOfChar(0);
        return { text: line.textContent, x: round(start.x), y: round(start.y) };
      }),
    };
  });
}

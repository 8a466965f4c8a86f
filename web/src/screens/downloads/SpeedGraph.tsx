const WIDTH = 300;
const HEIGHT = 90;
const SLOTS = 60;
const GRID = [22.5, 45, 67.5];

const at = (value: number) => value.toFixed(1);

/** The download speed of the last minute, the newest sample at the right edge, scaled to
 *  the highest speed of the whole history passed in. */
export function SpeedGraph({ samples }: { samples: readonly number[] }) {
  const scale = Math.max(1, ...samples);
  const shown = samples.slice(-SLOTS);
  const points = shown.map((speed, j) => {
    const slot = SLOTS - shown.length + j;
    return `${at((slot * WIDTH) / (SLOTS - 1))},${at(88 - (speed / scale) * 80)}`;
  });
  const firstX = points[0]?.split(',')[0];
  return (
    <svg className="speed-graph" viewBox={`0 0 ${WIDTH} ${HEIGHT}`} preserveAspectRatio="none" aria-hidden="true">
      {GRID.map((y) => (
        <line key={y} className="grid" x1={0} x2={WIDTH} y1={y} y2={y} />
      ))}
      {points.length >= 2 && (
        <>
          <path className="area" d={`M${firstX},${HEIGHT} L${points.join(' L')} L${WIDTH},${HEIGHT} Z`} />
          <path className="line" d={`M${points.join(' L')}`} fill="none" />
        </>
      )}
    </svg>
  );
}

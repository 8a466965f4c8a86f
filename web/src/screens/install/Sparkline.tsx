const WIDTH = 160;
const HEIGHT = 34;

const oneDecimal = (n: number) => Math.round(n * 10) / 10;

/** A small graph of recent download speeds, stretched to its box; a flat line until there
 *  are two values to join. */
export function Sparkline({ values }: { values: readonly number[] }) {
  if (values.length < 2) {
    return (
      <svg className="sparkline idle" viewBox={`0 0 ${WIDTH} ${HEIGHT}`} preserveAspectRatio="none" aria-hidden="true">
        <path className="sparkline-line" d={`M0 33H${WIDTH}`} />
      </svg>
    );
  }
  const scale = Math.max(1, ...values);
  const step = WIDTH / (values.length - 1);
  const points = values.map((v, i) => `${oneDecimal(i * step)} ${oneDecimal(32 - (v / scale) * 28)}`);
  return (
    <svg className="sparkline" viewBox={`0 0 ${WIDTH} ${HEIGHT}`} preserveAspectRatio="none" aria-hidden="true">
      <path className="sparkline-area" d={`M0 ${HEIGHT}L${points.join('L')}L${WIDTH} ${HEIGHT}Z`} />
      <path className="sparkline-line" d={`M${points.join('L')}`} />
    </svg>
  );
}

export const segmentCount = 7;

const clamp01 = (value: number) => Math.min(1, Math.max(0, value));

export interface SegmentBarProps {
  value: number;
  className?: string;
}

/** Seven segments that fill one after another; the one filling shows how far it has come. */
export function SegmentBar({ value, className = '' }: SegmentBarProps) {
  // NaN counts as empty rather than spreading into every segment.
  const filled = clamp01(Number.isNaN(value) ? 0 : value) * segmentCount;
  return (
    <div className={className === '' ? 'segment-bar' : `segment-bar ${className}`} aria-hidden="true">
      {Array.from({ length: segmentCount }, (_, i) => {
        const fill = clamp01(filled - i);
        return (
          <span key={i} className={fill === 1 ? 'lit' : fill > 0 ? 'live' : undefined}>
            <b style={{ transform: `scaleX(${fill})` }} />
          </span>
        );
      })}
    </div>
  );
}

import { festiveSeason } from './season';

export const lightCount = 100;

/** Where light i hangs: every 120 px the garland sags from 7.25 px down to 13.25 px and up. */
export function lightPosition(i: number): { left: number; top: number } {
  const left = 30 * i + 15;
  const k = ((left % 120) - 60) / 60;
  return { left, top: 2 + 12 * (1 - k * k) };
}

/** The garland under the title bar; its colours and glow come from the style sheet. */
export function FestiveLights() {
  if (!festiveSeason) return null;
  return (
    <div className="xmas-lights" aria-hidden="true">
      {Array.from({ length: lightCount }, (_, i) => {
        const { left, top } = lightPosition(i);
        return <i key={i} style={{ left: `${left}px`, top: `${top}px` }} />;
      })}
    </div>
  );
}

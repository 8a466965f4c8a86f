import { farFirs, firRowPath, midFirs, nearFirs } from './firRows';
import { festiveSeason } from './season';

// Computed once; every hills picture shares them.
const firPaths = { far: firRowPath(farFirs), mid: firRowPath(midFirs), near: firRowPath(nearFirs) };

/** Hills and firs in three depths, painted back to front; colours from the style sheet. */
export function WinterHills() {
  if (!festiveSeason) return null;
  return (
    <div className="winter" aria-hidden="true">
      <svg viewBox="0 0 1600 260" preserveAspectRatio="xMidYMax slice">
        <path className="w-hill far" d="M0 190Q260 150 520 178T1040 170T1600 184V260H0Z" />
        <path className="w-fir far" d={firPaths.far} />
        <path className="w-hill mid" d="M0 222Q300 190 640 214T1240 208T1600 218V260H0Z" />
        <path className="w-fir mid" d={firPaths.mid} />
        <path className="w-fir near" d={firPaths.near} />
        <path className="w-hill near" d="M0 246Q360 228 760 244T1600 240V260H0Z" />
      </svg>
    </div>
  );
}

import type { CSSProperties } from 'react';
import { WinterHills } from '../../art';

export interface SceneBackdropProps {
  // A CSS background drawn behind the glow, such as a game's hero picture.
  art?: string;
  // The colour of the glow; the style sheet's own when absent.
  accent?: string;
}

/** The moving background behind the splash and the install overlay; the style sheet animates
 *  its layers. */
export function SceneBackdrop({ art, accent }: SceneBackdropProps) {
  const style = accent ? ({ '--scene-accent': accent } as CSSProperties) : undefined;
  return (
    <div className="scene" aria-hidden="true" style={style}>
      {art && <div className="scene-art" style={{ background: art }} />}
      <div className="scene-aurora">
        <span />
        <span />
        <span />
      </div>
      <div className="scene-beams" />
      <div className="scene-floor">
        <div className="scene-grid" />
      </div>
      <WinterHills />
      <div className="scene-dust" />
      <div className="scene-grain" />
      <div className="scene-vignette" />
    </div>
  );
}

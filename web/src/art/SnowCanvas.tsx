import { useEffect, useRef } from 'react';
import { festiveSeason } from './season';
import { animateSnow } from './snowAnimation';
import { useSnowPreference } from './useSnowPreference';

/** Falling snow over the window, while the season and the snow switch are both on. */
export function SnowCanvas() {
  const { snow } = useSnowPreference();
  return festiveSeason && snow ? <FallingSnow /> : null;
}

// Runs only while mounted and the page is visible; taking it down stops it for good.
function FallingSnow() {
  const canvasRef = useRef<HTMLCanvasElement>(null);

  useEffect(() => {
    const canvas = canvasRef.current;
    if (!canvas) return undefined;
    const snow = animateSnow(canvas);
    const onVisibility = () => (document.hidden ? snow.stop() : snow.start());
    const onResize = () => snow.resize();
    const onPointer = (event: PointerEvent) => snow.pointerAt(event.clientX);

    snow.start();
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('resize', onResize);
    window.addEventListener('pointermove', onPointer, { passive: true });
    return () => {
      snow.stop();
      document.removeEventListener('visibilitychange', onVisibility);
      window.removeEventListener('resize', onResize);
      window.removeEventListener('pointermove', onPointer);
    };
  }, []);

  return <canvas ref={canvasRef} className="xmas-snow" aria-hidden="true" />;
}

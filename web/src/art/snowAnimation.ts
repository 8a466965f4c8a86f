import { SnowField } from './snowField';

export interface SnowAnimation {
  /** Fits the canvas to its displayed size and starts the frames, unless running. */
  start(): void;
  /** Cancels the pending frame and clears the canvas. */
  stop(): void;
  /** Fits the canvas again; only while running. */
  resize(): void;
  pointerAt(x: number): void;
  readonly running: boolean;
}

/** One animation loop over one canvas. A canvas without a 2D context draws nothing. */
export function animateSnow(canvas: HTMLCanvasElement, random: () => number = Math.random): SnowAnimation {
  const context = canvas.getContext('2d');
  const field = new SnowField(random);
  let frame = 0;

  function fit() {
    const ratio = Math.min(window.devicePixelRatio || 1, 2);
    const width = canvas.clientWidth;
    const height = canvas.clientHeight;
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    context?.setTransform(ratio, 0, 0, ratio, 0, 0);
    field.resize(width, height);
  }

  function draw() {
    if (!context) return;
    context.clearRect(0, 0, field.width, field.height);
    context.fillStyle = '#fff';
    for (const flake of field.flakes) {
      context.globalAlpha = flake.a;
      context.beginPath();
      context.arc(flake.x, flake.y, flake.r, 0, Math.PI * 2);
      context.fill();
    }
    context.globalAlpha = 1;
  }

  function tick() {
    field.step();
    draw();
    frame = requestAnimationFrame(tick);
  }

  return {
    start() {
      if (frame !== 0 || !context) return;
      fit();
      frame = requestAnimationFrame(tick);
    },
    stop() {
      if (frame !== 0) cancelAnimationFrame(frame);
      frame = 0;
      context?.clearRect(0, 0, field.width, field.height);
    },
    resize() {
      if (frame !== 0) fit();
    },
    pointerAt(x) {
      field.pointerAt(x);
    },
    get running() {
      return frame !== 0;
    },
  };
}

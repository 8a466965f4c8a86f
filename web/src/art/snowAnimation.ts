import { SnowField } from './snowField';

export interface SnowAnimation {
  /** Fits the canvas to its displayed size and starts the frames, unless running. */
  start(): void;
  /** Cancels the pending frame or rest and clears the canvas. */
  stop(): void;
  /** Fits the canvas again; only while running. */
  resize(): void;
  pointerAt(x: number): void;
  readonly running: boolean;
}

// Every snow frame changes the whole window, and without a GPU that costs tens of
// milliseconds of CPU a frame wherever it happens: with compositing the compositor blends the
// window again on its own threads, without it the page's thread repaints the window. So the
// snow draws at most `frameRate` frames a second, where flakes that move a pixel or two a
// frame still look smooth. Where painting holds up the page's thread, the loop also rests
// twice as long as the frame took to paint, keeping the snow to about a third of the page's
// time. A stall (a suspended machine, a clock set forward) is no paint time: no rest is
// longer than maxRestMs. Flakes take the steps of the display frames in between, so they keep
// the speed they have at 60 frames a second.
const displayFrameMs = 1000 / 60;
export const frameRate = 15;
const frameMs = 1000 / frameRate;
const maxRestMs = 200;
const maxStepsPerFrame = 10;

/** One animation loop over one canvas. A canvas without a 2D context draws nothing. */
export function animateSnow(
  canvas: HTMLCanvasElement,
  random: () => number = Math.random,
  now: () => number = () => performance.now(),
): SnowAnimation {
  const context = canvas.getContext('2d');
  const field = new SnowField(random);
  let running = false;
  let frame = 0;
  let timer = 0;
  let lastFrameAt = 0;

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

  function stepsSince(time: number): number {
    if (lastFrameAt === 0) return 1;
    const frames = Math.round((time - lastFrameAt) / displayFrameMs);
    return Math.min(maxStepsPerFrame, Math.max(1, frames));
  }

  function tick() {
    frame = 0;
    const begun = now();
    for (let steps = stepsSince(begun); steps > 0; steps -= 1) field.step();
    lastFrameAt = begun;
    draw();
    // A task queued now runs once the frame has been painted.
    timer = window.setTimeout(() => {
      const painted = now();
      const rest = Math.min(maxRestMs, 2 * (painted - begun));
      const due = Math.max(begun + frameMs, painted + rest);
      // The display frame that requestAnimationFrame waits for is part of the wait.
      const wait = due - painted - displayFrameMs;
      if (wait <= 0) nextFrame();
      else timer = window.setTimeout(nextFrame, wait);
    }, 0);
  }

  function nextFrame() {
    timer = 0;
    frame = requestAnimationFrame(tick);
  }

  return {
    start() {
      if (running || !context) return;
      running = true;
      lastFrameAt = 0;
      fit();
      nextFrame();
    },
    stop() {
      if (frame !== 0) cancelAnimationFrame(frame);
      if (timer !== 0) window.clearTimeout(timer);
      frame = 0;
      timer = 0;
      running = false;
      context?.clearRect(0, 0, field.width, field.height);
    },
    resize() {
      if (running) fit();
    },
    pointerAt(x) {
      field.pointerAt(x);
    },
    get running() {
      return running;
    },
  };
}

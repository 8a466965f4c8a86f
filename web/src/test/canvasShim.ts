// jsdom has no canvas drawing. This stand-in 2D context records what is drawn, so tests can
// read the calls back: `(canvas.getContext('2d') as RecordingContext).calls`.
export interface RecordedCall {
  name: string;
  args: unknown[];
}

export class RecordingContext {
  calls: RecordedCall[] = [];
  fillStyle: unknown = '#000';
  globalAlpha = 1;
  constructor(readonly canvas: HTMLCanvasElement) {}
  private record(name: string, args: unknown[]) {
    this.calls.push({ name, args });
  }
  clearRect(...args: number[]) {
    this.record('clearRect', args);
  }
  setTransform(...args: number[]) {
    this.record('setTransform', args);
  }
  beginPath() {
    this.record('beginPath', []);
  }
  arc(...args: number[]) {
    this.record('arc', args);
  }
  fill() {
    this.record('fill', [this.globalAlpha]);
  }
}

const contexts = new WeakMap<HTMLCanvasElement, RecordingContext>();

export function installCanvasShim(): void {
  HTMLCanvasElement.prototype.getContext = function getContext(this: HTMLCanvasElement, kind: string) {
    if (kind !== '2d') return null;
    let context = contexts.get(this);
    if (!context) {
      context = new RecordingContext(this);
      contexts.set(this, context);
    }
    return context as unknown as CanvasRenderingContext2D;
  } as typeof HTMLCanvasElement.prototype.getContext;
}

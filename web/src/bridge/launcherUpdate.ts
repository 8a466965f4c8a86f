/** A newer launcher the update feed offers. */
export interface LauncherOffer {
  version: string;
  notes: string;
}

/** One report of a running launcher download. */
export type LauncherProgress =
  | { event: 'Started'; contentLength: number }
  | { event: 'Progress'; chunkLength: number }
  | { event: 'Finished' };

export type LauncherProgressListener = (progress: LauncherProgress) => void;

// The shell answers null or {version, body?, date?}; anything without a version text is
// not an offer one could install.
export function readLauncherOffer(answer: unknown): LauncherOffer | null {
  if (typeof answer !== 'object' || answer === null) return null;
  const { version, body } = answer as { version?: unknown; body?: unknown };
  if (typeof version !== 'string') return null;
  return { version, notes: typeof body === 'string' ? body : '' };
}

const count = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : 0);

// The shell's progress events are {event, data}; a size or chunk that is not a positive
// number counts as unknown, and an event of another name is none of ours.
export function readLauncherProgress(payload: unknown): LauncherProgress | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const { event, data } = payload as { event?: unknown; data?: Record<string, unknown> | null };
  const fields = typeof data === 'object' && data !== null ? data : {};
  if (event === 'Started') return { event, contentLength: count(fields.contentLength) };
  if (event === 'Progress') return { event, chunkLength: count(fields.chunkLength) };
  if (event === 'Finished') return { event };
  return null;
}

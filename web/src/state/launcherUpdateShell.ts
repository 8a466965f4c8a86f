import type { ShellBridge } from '../bridge';

/** A newer launcher the update feed offers. */
export interface UpdateOffer {
  version: string;
  notes: string;
}

/** One report of a running download. */
export type UpdateProgress =
  | { event: 'Started'; contentLength: number }
  | { event: 'Progress'; chunkLength: number }
  | { event: 'Finished' };

export const checkTimeoutMs = 30_000;

export function launcherVersion(ipc: ShellBridge): Promise<unknown> {
  return ipc.invoke('app:version');
}

// The shell answers null or {version, body?, date?}; anything without a version text is
// not an offer one could install.
export async function checkForUpdate(ipc: ShellBridge): Promise<UpdateOffer | null> {
  const answer = await ipc.invoke('updater:check', { timeout: checkTimeoutMs });
  if (typeof answer !== 'object' || answer === null) return null;
  const { version, body } = answer as { version?: unknown; body?: unknown };
  if (typeof version !== 'string') return null;
  return { version, notes: typeof body === 'string' ? body : '' };
}

const count = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : 0);

function readProgress(payload: unknown): UpdateProgress | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const { event, data } = payload as { event?: unknown; data?: Record<string, unknown> | null };
  const fields = typeof data === 'object' && data !== null ? data : {};
  if (event === 'Started') return { event, contentLength: count(fields.contentLength) };
  if (event === 'Progress') return { event, chunkLength: count(fields.chunkLength) };
  if (event === 'Finished') return { event };
  return null;
}

let channels = 0;

/** Downloads and installs the offered version, reporting progress on a channel of its own
 *  that is listened to before the install starts and released once it has settled. */
export async function downloadAndInstall(
  ipc: ShellBridge,
  version: string,
  onProgress: (progress: UpdateProgress) => void,
): Promise<void> {
  channels += 1;
  const channel = `launcher-update-${channels}`;
  const unlisten = await ipc.listen(channel, (payload) => {
    const progress = readProgress(payload);
    if (progress) onProgress(progress);
  });
  try {
    await ipc.invoke('updater:download_and_install', { version, channel });
  } finally {
    // Releasing the channel is housekeeping; it must not turn an installed update into a failure.
    await Promise.resolve()
      .then(unlisten)
      .catch(() => {});
  }
}

/** Starts the launcher again; the shell never answers it. */
export function restartLauncher(ipc: ShellBridge): Promise<unknown> {
  return ipc.invoke('process:restart');
}

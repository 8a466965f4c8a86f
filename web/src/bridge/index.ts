import type { Backend } from './Backend';
import { watchDragRegions } from './dragRegions';
import { PreviewBackend } from './PreviewBackend';
import { ShellBackend } from './ShellBackend';

// The shell injects its object before any page script runs, so one look at load decides,
// for the life of the page, whether the native side or the preview answers.
const ipc = window.__QUILLMARSH_IPC__;

export const inShell: boolean = ipc !== undefined && ipc !== null;

export const backend: Backend = ipc ? new ShellBackend(ipc) : new PreviewBackend();

// Lets marked elements move and maximise the window; outside the shell it does nothing.
export function startDragRegions(): () => void {
  return watchDragRegions(ipc ?? undefined);
}

export type { Backend, ProgressListener, SyncOptions, Unsubscribe } from './Backend';
export type { LauncherOffer, LauncherProgress, LauncherProgressListener } from './launcherUpdate';
export { PreviewBackend } from './PreviewBackend';
export { ShellBackend } from './ShellBackend';
export type { ShellBridge } from './shell';

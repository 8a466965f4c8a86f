// The object the shell injects into its own pages. Its absence means the page runs in an
// ordinary browser, outside the launcher.
export interface ShellBridge {
  invoke(name: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => Promise<void>>;
}

declare global {
  interface Window {
    __QUILLMARSH_IPC__?: ShellBridge;
  }
}

export function shellBridge(): ShellBridge | undefined {
  return window.__QUILLMARSH_IPC__;
}

// The shell rejects with one line of text; anything else that fails is made text here.
export function rejectionText(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

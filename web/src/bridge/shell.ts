// The object the shell injects into its own pages. Its absence means the page runs in an
// ordinary browser, outside the launcher.
export interface ShellBridge {
  invoke(name: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => Promise<unknown>>;
}

declare global {
  interface Window {
    __QUILLMARSH_IPC__?: ShellBridge;
  }
}

// Types of child.mjs for TypeScript callers.
export interface StudioAnnouncement {
  port: number;
  httpPort: number | null;
  proxyPort: number | null;
  ca: string;
  // the server certificate every start serves, kept beside the authority
  certificate: string;
  pid: number;
}

export interface StudioProcess {
  announcement: StudioAnnouncement;
  httpsOrigin: string;
  // null unless the arguments ask for the plain-http listener.
  httpOrigin: string | null;
  stderr(): string;
  stop(): Promise<void>;
}

// `args` are the server's options; the default picks free ports for HTTPS and plain HTTP.
export function startStudioProcess(args?: readonly string[]): Promise<StudioProcess>;

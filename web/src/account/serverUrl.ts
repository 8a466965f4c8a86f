// Every request address is the base address without its trailing slashes, then the path.
export function trimServerUrl(base: string): string {
  return base.replace(/\/+$/, '');
}

// Two base addresses name the same server when they are equal once trimmed.
export function sameServer(a: string, b: string): boolean {
  return trimServerUrl(a) === trimServerUrl(b);
}

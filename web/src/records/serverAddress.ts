// A picture path the API server gives is joined to the server address as it stands, and the
// result is used only while it still names that server: a path such as "@evil.example/x.jpg"
// or ".evil.example" would otherwise move the request to another host.
export function addressOnServer(serverUrl: string, path: string): string | null {
  const address = serverUrl + path;
  try {
    const server = new URL(serverUrl);
    const joined = new URL(address);
    if (joined.protocol !== 'http:' && joined.protocol !== 'https:') return null;
    return joined.origin === server.origin ? address : null;
  } catch {
    return null;
  }
}

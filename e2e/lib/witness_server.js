// A plain HTTP server on loopback that records every request it gets: it shows whether the
// launcher's page reached it, and serves a picture for the page to load.
import { createServer } from 'node:http';

// A 1 x 1 opaque PNG.
const PICTURE = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGNgYGAAAAAEAAH2FzhVAAAAAElFTkSuQmCC', 'base64');

export async function startWitnessServer() {
  const requests = [];
  const server = createServer((request, response) => {
    requests.push({ method: request.method, path: request.url });
    const picture = request.url.endsWith('.png');
    response.writeHead(200, {
      'content-type': picture ? 'image/png' : 'text/plain',
      'access-control-allow-origin': '*',
    });
    response.end(picture ? PICTURE : 'reached');
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  return {
    base: `http://127.0.0.1:${server.address().port}`,
    requests,
    paths: () => requests.map((r) => r.path),
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

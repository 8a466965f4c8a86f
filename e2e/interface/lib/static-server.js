// Serves the built page at / and the test-only pages under /test/, each answer with the
// page's policy (a text, or a function giving it), from one loopback port.
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
};

async function fileFor(roots, urlPath) {
  const [prefix, root] = roots.find(([p]) => urlPath.startsWith(p));
  let relative = decodeURIComponent(urlPath.slice(prefix.length));
  if (relative === '' || relative.endsWith('/')) relative += 'index.html';
  const file = path.resolve(root, relative);
  // Nothing outside the served folders, whatever the request's dots and slashes say.
  if (!file.startsWith(root + path.sep)) return null;
  const info = await stat(file).catch(() => null);
  return info?.isFile() ? file : null;
}

export async function startStaticServer({ distDir, pagesDir, policy }) {
  // Longest prefix first.
  const roots = [
    ['/test/', path.resolve(pagesDir)],
    ['/', path.resolve(distDir)],
  ];
  const server = http.createServer(async (req, res) => {
    const headers = { 'Content-Security-Policy': typeof policy === 'function' ? policy() : policy, 'Cache-Control': 'no-store' };
    const urlPath = new URL(req.url, 'http://x').pathname;
    const file = req.method === 'GET' || req.method === 'HEAD' ? await fileFor(roots, urlPath).catch(() => null) : null;
    if (!file) {
      res.writeHead(404, { ...headers, 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    res.writeHead(200, { ...headers, 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
    if (req.method === 'HEAD') res.end();
    else createReadStream(file).pipe(res);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin,
    stop: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

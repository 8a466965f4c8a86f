// A CONNECT proxy for tests of a client's proxy settings. It only tunnels to loopback, so
// it can never become an open proxy.
import http from 'node:http';
import net from 'node:net';

const loopback = new Set(['localhost', '127.0.0.1', '::1']);

function parseAuthority(text) {
  const m = /^(?:\[([^\]]+)\]|([^:]+)):(\d+)$/.exec(text ?? '');
  return m ? { host: m[1] ?? m[2], port: Number(m[3]) } : null;
}

export function makeProxyServer(studio, sockets) {
  const server = http.createServer((req, res) => {
    res.writeHead(405, { 'content-type': 'text/plain' });
    res.end('this proxy only tunnels (CONNECT)\n');
  });
  server.on('connect', (req, client, head) => {
    sockets.add(client);
    client.on('close', () => sockets.delete(client));
    client.on('error', () => client.destroy());
    studio.log.add({
      listener: 'proxy',
      connection: studio.log.connectionId(client),
      remotePort: client.remotePort,
      method: req.method,
      path: req.url,
      target: req.url,
      httpVersion: req.httpVersion,
      headers: req.headers,
    });
    const target = parseAuthority(req.url);
    if (!target || !loopback.has(target.host)) {
      client.end('HTTP/1.1 403 Forbidden\r\ncontent-length: 0\r\n\r\n');
      return;
    }
    let tunnelled = false;
    const upstream = net.connect(target.port, target.host, () => {
      tunnelled = true;
      client.write('HTTP/1.1 200 Connection Established\r\n\r\n');
      if (head.length > 0) upstream.write(head);
      upstream.pipe(client);
      client.pipe(upstream);
    });
    sockets.add(upstream);
    upstream.on('close', () => {
      sockets.delete(upstream);
      if (tunnelled) client.destroy();
    });
    upstream.on('error', () => {
      if (tunnelled) client.destroy();
      else client.end('HTTP/1.1 502 Bad Gateway\r\ncontent-length: 0\r\n\r\n');
    });
    client.on('close', () => upstream.destroy());
  });
  return server;
}

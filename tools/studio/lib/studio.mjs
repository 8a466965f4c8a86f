// Assembles the studio: its shared state, the HTTPS listener and the optional plain HTTP
// listener and CONNECT proxy, and a clean stop.
import http from 'node:http';
import https from 'node:https';
import path from 'node:path';
import { keepSessionsIn } from '../routes/account-store.mjs';
import { modules } from '../routes/index.mjs';
import { createHandler } from './app.mjs';
import { ensureServerCertificate } from './authority.mjs';
import { defaultCorsOrigins } from './cors.mjs';
import { FaultBook } from './faults.mjs';
import { listenLoopback } from './listen.mjs';
import { makeProxyServer } from './proxy.mjs';
import { RequestLog } from './request-log.mjs';
import { Router } from './router.mjs';

// Longer than any client keeps an idle connection, so that the client decides when a
// connection is retired and tests can see its choice.
const keepAliveMs = 120_000;

function track(server, sockets) {
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  server.keepAliveTimeout = keepAliveMs;
  return server;
}

export async function startStudio(options) {
  const tls = await ensureServerCertificate(options.state);
  if (options.keepSessions) keepSessionsIn(path.join(options.state, 'sessions.json'));
  const sockets = new Set();
  const studio = {
    log: new RequestLog(),
    faults: new FaultBook(),
    held: new Set(),  // stalled answers; calling one sends its rest
    router: new Router(modules.flatMap((m) => m.routes)),
    ports: { https: null, http: null, proxy: null },
    verbose: options.verbose,
    corsOrigins: [...defaultCorsOrigins, ...(options.corsOrigins ?? [])],
    reset() {
      this.log.clear();
      this.faults.clear();
      for (const m of modules) m.reset?.();
    },
    unstall() {
      const waiting = [...this.held];
      for (const release of waiting) release();
      return waiting.length;
    },
  };

  const servers = [];
  const add = async (name, makeServer, port) => {
    const bound = await listenLoopback(() => track(makeServer(), sockets), port);
    servers.push(...bound.servers);
    studio.ports[name] = bound.port;
  };
  await add('https', () => https.createServer(
    { key: tls.key, cert: tls.cert, minVersion: 'TLSv1.2', ALPNProtocols: ['http/1.1'] },
    createHandler({ listener: 'https', studio })), options.port);
  if (options.httpPort !== null) {
    await add('http', () => http.createServer(createHandler({ listener: 'http', studio })),
      options.httpPort);
  }
  if (options.proxyPort !== null) {
    await add('proxy', () => makeProxyServer(studio, sockets), options.proxyPort);
  }

  return {
    announcement: {
      port: studio.ports.https,
      httpPort: studio.ports.http,
      proxyPort: studio.ports.proxy,
      ca: tls.authority.certPath,
      certificate: tls.certPath,
      pid: process.pid,
    },
    // Stalled exchanges would keep the listeners open for ever: end every connection.
    async stop() {
      const closed = servers.map((s) => new Promise((resolve) => s.close(() => resolve())));
      for (const socket of sockets) socket.destroy();
      await Promise.all(closed);
    },
  };
}

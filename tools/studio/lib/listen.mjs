// Listening on loopback only, on 127.0.0.1 and, where the machine has it, ::1, under one
// port number, so that "localhost" works whichever address a client tries first.
function listenOn(server, port, host) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen({ port, host, exclusive: true }, () => {
      server.off('error', reject);
      resolve(server.address().port);
    });
  });
}

async function closeAll(servers) {
  await Promise.all(servers.map((s) => new Promise((resolve) => s.close(() => resolve()))));
}

const ipv6Missing = new Set(['EADDRNOTAVAIL', 'EAFNOSUPPORT']);

// `makeServer` is called once per address. Returns the listening servers and their port.
export async function listenLoopback(makeServer, port) {
  for (let attempt = 0; ; attempt += 1) {
    const v4 = makeServer();
    const chosen = await listenOn(v4, port, '127.0.0.1');
    const v6 = makeServer();
    try {
      await listenOn(v6, chosen, '::1');
      return { servers: [v4, v6], port: chosen };
    } catch (err) {
      if (ipv6Missing.has(err.code)) return { servers: [v4], port: chosen };
      await closeAll([v4]);
      // A free IPv4 port may be taken on IPv6; only a port we picked ourselves may change.
      if (err.code !== 'EADDRINUSE' || port !== 0 || attempt >= 10) throw err;
    }
  }
}

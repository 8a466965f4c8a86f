// What the studio was asked, in order, so that tests can see exactly what a client sent and
// over which connection.
const maxEntries = 10_000;
const maxBodyText = 64 * 1024;

// Passwords sent to the account calls never reach the log.
function withoutPassword(text) {
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    return text;
  }
  if (typeof value !== 'object' || value === null || !Object.hasOwn(value, 'password')) return text;
  return JSON.stringify({ ...value, password: '[redacted]' });
}

export class RequestLog {
  #entries = [];
  #sequence = 0;
  #connections = new WeakMap();
  #connectionCount = 0;

  // One number per TCP connection, never reused, so that reuse of a connection is visible.
  connectionId(socket) {
    let id = this.#connections.get(socket);
    if (id === undefined) {
      id = ++this.#connectionCount;
      this.#connections.set(socket, id);
    }
    return id;
  }

  add(fields) {
    const entry = { seq: ++this.#sequence, time: new Date().toISOString(), ...fields };
    this.#entries.push(entry);
    if (this.#entries.length > maxEntries) this.#entries.shift();
    return entry;
  }

  addRequest(req, listener, url, body) {
    const rawHeaders = [];
    for (let i = 0; i < req.rawHeaders.length; i += 2) {
      rawHeaders.push([req.rawHeaders[i], req.rawHeaders[i + 1]]);
    }
    return this.add({
      listener,
      connection: this.connectionId(req.socket),
      remotePort: req.socket.remotePort,
      method: req.method,
      path: url.pathname,
      query: url.search.slice(1),
      target: req.url,
      httpVersion: req.httpVersion,
      headers: req.headers,
      rawHeaders,
      bodyBytes: body.length,
      body: withoutPassword(body.subarray(0, maxBodyText).toString('utf8')),
      status: null,
      fault: null,
    });
  }

  entries() {
    return this.#entries;
  }

  clear() {
    this.#entries = [];
  }
}

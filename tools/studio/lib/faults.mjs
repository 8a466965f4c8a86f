// Scripted misbehaviour: "for the next N requests matching this path, do that".
//
// A fault is a JSON object: { path, method?, times?, kind, ...parameters of the kind }.
// `path` is exact, or a prefix when it ends in "*". `times` defaults to 1.
//
//   status    { status, body?, headers? }      answer this instead of the route
//   delay     { ms }                           wait before the headers, then answer normally
//   stall     { at: "headers"|"body", afterBytes?, ms? }
//                                              stop before the headers, or after afterBytes
//                                              bytes of the body; resume after ms, at the
//                                              next unstall control call, or never
//   drop      { at: "headers"|"body", afterBytes? }
//                                              destroy the connection at that point
//   trickle   { pieceBytes, intervalMs }       send the body in pieces, pausing between them
//   corrupt   { offset? }                      flip the bits of one byte of the body
//   redirect  { hops?, scheme?, host?, status?, to? }
//                                              a chain of `hops` redirects (default 1) ending
//                                              at `to` (default: the request's own target);
//                                              the first hop goes to scheme://host, so
//                                              "http" leaves https and a host name leaves
//                                              the original host

export class FaultError extends Error {}

const kinds = {
  status(f) {
    integer(f, 'status', 100, 599);
    optional(f, 'body', 'string');
    optional(f, 'headers', 'object');
  },
  delay(f) {
    integer(f, 'ms', 0, 600_000);
  },
  stall(f) {
    oneOf(f, 'at', ['headers', 'body']);
    integer(f, 'afterBytes', 0, Number.MAX_SAFE_INTEGER, 0);
    integer(f, 'ms', 0, 600_000, null);
  },
  drop(f) {
    oneOf(f, 'at', ['headers', 'body']);
    integer(f, 'afterBytes', 0, Number.MAX_SAFE_INTEGER, 0);
  },
  trickle(f) {
    integer(f, 'pieceBytes', 1, Number.MAX_SAFE_INTEGER);
    integer(f, 'intervalMs', 0, 600_000);
  },
  corrupt(f) {
    integer(f, 'offset', 0, Number.MAX_SAFE_INTEGER, 0);
  },
  redirect(f) {
    integer(f, 'hops', 1, 100, 1);
    oneOf(f, 'scheme', ['https', 'http'], 'https');
    optional(f, 'host', 'string');
    integer(f, 'status', 300, 399, 302);
    optional(f, 'to', 'string');
  },
};

function integer(f, key, min, max, fallback) {
  if (f[key] === undefined && fallback !== undefined) {
    f[key] = fallback;
    return;
  }
  if (!Number.isInteger(f[key]) || f[key] < min || f[key] > max) {
    throw new FaultError(`${f.kind}: "${key}" wants an integer from ${min} to ${max}`);
  }
}

function oneOf(f, key, values, fallback) {
  if (f[key] === undefined && fallback !== undefined) f[key] = fallback;
  if (!values.includes(f[key])) {
    throw new FaultError(`${f.kind}: "${key}" wants one of ${values.join(', ')}`);
  }
}

function optional(f, key, type) {
  if (f[key] !== undefined && (typeof f[key] !== type || f[key] === null)) {
    throw new FaultError(`${f.kind}: "${key}" wants a ${type}`);
  }
}

function matches(fault, method, pathname) {
  if (fault.method && fault.method !== method) return false;
  return fault.path.endsWith('*')
    ? pathname.startsWith(fault.path.slice(0, -1))
    : pathname === fault.path;
}

export class FaultBook {
  #faults = [];
  #nextId = 1;

  add(script) {
    if (typeof script !== 'object' || script === null || Array.isArray(script)) {
      throw new FaultError('a fault is a JSON object');
    }
    const fault = { ...script };
    if (typeof fault.path !== 'string' || !fault.path.startsWith('/')) {
      throw new FaultError('"path" wants an absolute path, optionally ending in "*"');
    }
    optional(fault, 'method', 'string');
    integer(fault, 'times', 1, 1_000_000, 1);
    const check = kinds[fault.kind];
    if (!check) throw new FaultError(`"kind" wants one of ${Object.keys(kinds).join(', ')}`);
    check(fault);
    fault.id = this.#nextId++;
    this.#faults.push(fault);
    return fault;
  }

  // The first fault that matches, counted as used once.
  take(method, pathname) {
    const index = this.#faults.findIndex((f) => matches(f, method, pathname));
    if (index < 0) return null;
    const fault = this.#faults[index];
    fault.times -= 1;
    if (fault.times === 0) this.#faults.splice(index, 1);
    return fault;
  }

  list() {
    return this.#faults;
  }

  clear() {
    this.#faults = [];
  }
}

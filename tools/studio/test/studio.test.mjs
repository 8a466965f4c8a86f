// The stand-in studio's own behaviour: its authority, its certificate, its faults, its
// control calls and its stop. Run with: node --test tools/studio/test/
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { X509Certificate } from 'node:crypto';
import fs from 'node:fs/promises';
import https from 'node:https';
import tls from 'node:tls';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, beforeEach, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { startStudio } from '../lib/studio.mjs';

const server = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'server.mjs');
const run = promisify(execFile);
// Every test fails rather than hangs; the limit is far above what a busy machine takes.
const watchdog = { timeout: 90_000 };

async function freshState() {
  return fs.mkdtemp(path.join(os.tmpdir(), 'qm-studio-test-'));
}

// One exchange; resolves with what arrived, also when the connection breaks.
function request(url, { ca, method = 'GET', body, host } = {}) {
  return new Promise((resolve) => {
    const target = new URL(url);
    const lib = target.protocol === 'https:' ? https : http;
    const req = lib.request(target, { method, ca, agent: false, servername: host, headers: { connection: 'close' } }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      res.on('error', (error) => resolve({ status: res.statusCode, body: Buffer.concat(chunks), error }));
      res.on('aborted', () => resolve({ status: res.statusCode, body: Buffer.concat(chunks), error: new Error('aborted') }));
    });
    req.on('error', (error) => resolve({ error }));
    req.end(body);
  });
}

describe('test authority', watchdog, () => {
  test('is made once and kept, also when several runs race for it', async () => {
    const state = await freshState();
    const runs = await Promise.all([1, 2, 3, 4].map(() => run('node', [server, 'ca', '--state', state])));
    const paths = new Set(runs.map((r) => r.stdout.trim()));
    assert.equal(paths.size, 1);
    const [pemPath] = paths;
    const first = await fs.readFile(pemPath, 'utf8');
    await run('node', [server, 'ca', '--state', state]);
    assert.equal(await fs.readFile(pemPath, 'utf8'), first, 'a later run keeps the authority');
    assert.doesNotMatch(first, /PRIVATE KEY/, 'the printed file is what builds embed: no key in it');
    const key = await fs.stat(path.join(path.dirname(pemPath), 'ca.key'));
    assert.equal(key.mode & 0o077, 0, 'the authority key is private to its owner');
    const leftovers = (await fs.readdir(state)).filter((n) => n !== 'authority');
    assert.deepEqual(leftovers, [], 'the losing runs clean up after themselves');
    await fs.rm(state, { recursive: true, force: true });
  });
});

// The certificate a listener presents, as the web view compares it: its DER bytes.
function servedCertificate(port, ca) {
  return new Promise((resolve, reject) => {
    const socket = tls.connect({ host: 'localhost', port, ca, servername: 'localhost' }, () => {
      resolve(socket.getPeerCertificate().raw);
      socket.end();
    });
    socket.once('error', reject);
  });
}

describe('server certificate', watchdog, () => {
  test('is made once, kept beside the authority, and served by every start', async () => {
    const state = await freshState();
    // Starts that race on a fresh state folder must still agree on one certificate.
    const racing = await Promise.all([1, 2, 3].map(() => startStudio({ port: 0, httpPort: null, proxyPort: null, state })));
    const ca = await fs.readFile(racing[0].announcement.ca);
    const served = await Promise.all(racing.map((s) => servedCertificate(s.announcement.port, ca)));
    await Promise.all(racing.map((s) => s.stop()));
    const later = await startStudio({ port: 0, httpPort: null, proxyPort: null, state });
    served.push(await servedCertificate(later.announcement.port, ca));
    await later.stop();
    for (const der of served.slice(1)) assert.ok(der.equals(served[0]), 'every start serves the same certificate');

    const { stdout } = await run('node', [server, 'certificate', '--state', state]);
    const kept = await fs.readFile(stdout.trim(), 'utf8');
    assert.equal(stdout.trim(), later.announcement.certificate);
    assert.ok(new X509Certificate(kept).raw.equals(served[0]), 'the printed file is the certificate served');
    assert.doesNotMatch(kept, /PRIVATE KEY/, 'the printed file is what builds embed: no key in it');
    const key = await fs.stat(path.join(path.dirname(stdout.trim()), 'key.pem'));
    assert.equal(key.mode & 0o077, 0, 'the server key is private to its owner');
    assert.deepEqual((await fs.readdir(state)).sort(), ['authority', 'server'], 'the losing starts clean up after themselves');

    // Deleting the state folder starts over: a new authority and a new certificate.
    await fs.rm(state, { recursive: true, force: true });
    const anew = await startStudio({ port: 0, httpPort: null, proxyPort: null, state });
    const newCa = await fs.readFile(anew.announcement.ca);
    const renewed = await servedCertificate(anew.announcement.port, newCa);
    await anew.stop();
    assert.ok(!renewed.equals(served[0]));
    await fs.rm(state, { recursive: true, force: true });
  });

  test('a kept certificate of another authority stops the start instead of being served', async () => {
    const [state, other] = await Promise.all([freshState(), freshState()]);
    await run('node', [server, 'certificate', '--state', state]);
    await run('node', [server, 'certificate', '--state', other]);
    await fs.rm(path.join(state, 'server'), { recursive: true });
    await fs.cp(path.join(other, 'server'), path.join(state, 'server'), { recursive: true });
    await assert.rejects(startStudio({ port: 0, httpPort: null, proxyPort: null, state }), /delete the state folder/);
    await Promise.all([state, other].map((d) => fs.rm(d, { recursive: true, force: true })));
  });
});

describe('studio', () => {
  let studio;
  let ca;
  let state;
  const url = (p) => `https://localhost:${studio.announcement.port}${p}`;
  const control = async (p, body) => {
    const res = await request(url(p), { ca, method: body === undefined ? 'GET' : 'POST', body: body && JSON.stringify(body) });
    return { status: res.status, json: JSON.parse(res.body.toString()) };
  };
  const fault = async (script) => {
    const res = await control('/__control/fault', script);
    assert.equal(res.status, 200, JSON.stringify(res.json));
  };
  const log = async () => (await control('/__control/log')).json.entries;

  before(async () => {
    state = await freshState();
    studio = await startStudio({ port: 0, httpPort: 0, proxyPort: 0, state, verbose: false });
    ca = await fs.readFile(studio.announcement.ca);
  }, watchdog);
  after(async () => {
    await studio.stop();
    await fs.rm(state, { recursive: true, force: true });
  });
  beforeEach(async () => {
    await control('/__control/reset', {});
  });

  test('its certificate serves localhost, 127.0.0.1 and ::1', watchdog, async () => {
    for (const host of ['localhost', '127.0.0.1', '[::1]']) {
      const res = await request(`https://${host}:${studio.announcement.port}/hello`, { ca });
      assert.ifError(res.error);
      assert.equal(res.body.toString(), 'hello\n', host);
    }
  });

  test('faults shape the answer as scripted', watchdog, async () => {
    const cases = [
      { why: 'a status replaces the route', fault: { kind: 'status', status: 503, body: 'busy' }, status: 503, body: 'busy' },
      { why: 'corrupt flips one byte and keeps the length', fault: { kind: 'corrupt', offset: 1 }, status: 200, body: 'h\x9allo\n', latin1: true },
      { why: 'a delay still answers in full', fault: { kind: 'delay', ms: 50 }, status: 200, body: 'hello\n' },
      { why: 'a timed stall resumes the body', fault: { kind: 'stall', at: 'body', afterBytes: 2, ms: 50 }, status: 200, body: 'hello\n' },
      { why: 'a trickle delivers the whole body', fault: { kind: 'trickle', pieceBytes: 2, intervalMs: 10 }, status: 200, body: 'hello\n' },
      { why: 'a drop in the body cuts it short', fault: { kind: 'drop', at: 'body', afterBytes: 3 }, status: 200, body: 'hel', broken: true },
      { why: 'a drop before the headers answers nothing', fault: { kind: 'drop', at: 'headers' }, broken: true },
    ];
    for (const c of cases) {
      await control('/__control/reset', {});
      await fault({ path: '/hello', ...c.fault });
      const res = await request(url('/hello'), { ca });
      assert.equal(res.status, c.status, c.why);
      if (c.body !== undefined) assert.equal(res.body.toString(c.latin1 ? 'latin1' : 'utf8'), c.body, c.why);
      assert.equal(Boolean(res.error), Boolean(c.broken), c.why);
      const [entry] = await log();
      assert.equal(entry.fault, c.fault.kind, c.why);
    }
  });

  test('unstall sends the rest of every held answer, and only of those still held', watchdog, async () => {
    await fault({ path: '/hello', kind: 'stall', at: 'body', afterBytes: 2, times: 2 });
    await fault({ path: '/hello', kind: 'stall', at: 'headers', ms: 60_000 });
    const held = [request(url('/hello'), { ca }), request(url('/hello'), { ca })];
    const late = request(url('/hello?size=3'), { ca });
    while ((await log()).length < 3) await new Promise((resolve) => setTimeout(resolve, 10));
    assert.equal((await control('/__control/unstall', {})).json.released, 3);
    for (const res of [...(await Promise.all(held)), await late]) {
      assert.ifError(res.error);
      assert.equal(res.status, 200);
    }
    assert.deepEqual((await Promise.all(held)).map((r) => r.body.toString()), ['hello\n', 'hello\n']);
    assert.equal((await late).body.toString(), 'hel');
    assert.equal((await control('/__control/unstall', {})).json.released, 0, 'nothing is held twice');
  });

  test('a fault applies to as many matching requests as it says, then stops', watchdog, async () => {
    await fault({ path: '/hel*', method: 'GET', times: 2, kind: 'status', status: 500 });
    const statuses = [];
    for (let i = 0; i < 3; i += 1) statuses.push((await request(url('/hello'), { ca })).status);
    assert.deepEqual(statuses, [500, 500, 200]);
    assert.deepEqual((await control('/__control/faults')).json.faults, []);
  });

  test('a fault for another method or path leaves a request alone', watchdog, async () => {
    await fault({ path: '/hello', method: 'POST', kind: 'status', status: 500 });
    await fault({ path: '/other', kind: 'status', status: 500 });
    assert.equal((await request(url('/hello'), { ca })).status, 200);
    assert.equal((await control('/__control/faults')).json.faults.length, 2);
  });

  test('a redirect chain counts its hops and can leave https or the host', watchdog, async () => {
    await fault({ path: '/hello', kind: 'redirect', hops: 3 });
    let res = await request(url('/hello'), { ca });
    const hops = [];
    while (res.status === 302) {
      hops.push(res.headers.location);
      res = await request(new URL(res.headers.location, url('/')).href, { ca });
    }
    assert.equal(hops.length, 3);
    assert.equal(res.body.toString(), 'hello\n');

    await fault({ path: '/hello', kind: 'redirect', scheme: 'http', host: '127.0.0.1' });
    res = await request(url('/hello'), { ca });
    assert.equal(res.headers.location, `http://127.0.0.1:${studio.announcement.httpPort}/hello`);
  });

  test('refuses a fault it cannot carry out, and says why', watchdog, async () => {
    const cases = [
      [{ path: '/hello', kind: 'explode' }, /kind/],
      [{ path: 'hello', kind: 'status', status: 500 }, /path/],
      [{ path: '/hello', kind: 'stall', at: 'middle' }, /at/],
      [{ path: '/hello', kind: 'status', status: 99 }, /status/],
    ];
    for (const [script, why] of cases) {
      const res = await control('/__control/fault', script);
      assert.equal(res.status, 400);
      assert.match(res.json.error, why);
    }
    const bad = await request(url('/__control/fault'), { ca, method: 'POST', body: '{' });
    assert.equal(bad.status, 400);
  });

  test('logs what was asked, but not its control calls', watchdog, async () => {
    await request(url('/hello?size=3'), { ca, method: 'GET' });
    await request(url('/missing'), { ca });
    await request(url('/hello'), { ca, method: 'POST', body: 'x' });
    const entries = await log();
    assert.deepEqual(entries.map((e) => [e.method, e.path, e.query, e.status]),
      [['GET', '/hello', 'size=3', 200], ['GET', '/missing', '', 404], ['POST', '/hello', '', 405]]);
    assert.equal(entries[2].body, 'x');
    assert.equal(entries[0].httpVersion, '1.1');
  });

  test('the proxy tunnels only to loopback', watchdog, async () => {
    const cases = [[`localhost:${studio.announcement.port}`, 200], ['example.com:443', 403]];
    for (const [target, status] of cases) {
      const got = await new Promise((resolve) => {
        const req = http.request({ host: '127.0.0.1', port: studio.announcement.proxyPort, method: 'CONNECT', path: target });
        req.on('connect', (res, socket) => { socket.destroy(); resolve(res.statusCode); });
        req.on('error', () => resolve(null));
        req.end();
      });
      assert.equal(got, status, target);
    }
    assert.deepEqual((await log()).map((e) => [e.listener, e.path]),
      [['proxy', `localhost:${studio.announcement.port}`], ['proxy', 'example.com:443']]);
  });
});

// Holds the next /hello at its headers and sends one; answers `{stalled}` (its exchange) once
// the studio has logged it, so that a stop after that has a held exchange to end.
async function stalledHello(origin, ca) {
  const call = async (p, body) =>
    JSON.parse((await request(`${origin}${p}`, { ca, method: body === undefined ? 'GET' : 'POST', body: body && JSON.stringify(body) })).body.toString());
  assert.deepEqual(Object.keys(await call('/__control/fault', { path: '/hello', kind: 'stall', at: 'headers' })), ['id']);
  const stalled = request(`${origin}/hello`, { ca });
  const logged = async () => (await call('/__control/log')).entries.some((e) => e.path === '/hello');
  // Each look is a round trip to the studio.
  while (!(await logged()));
  return { stalled };
}

// A held exchange keeps its listener open for ever unless the stop ends it: a stop that
// waited for it would never resolve and the test's watchdog would fail it.
test('a stop ends every connection, a stalled exchange included', watchdog, async () => {
  const state = await freshState();
  const studio = await startStudio({ port: 0, httpPort: null, proxyPort: null, state, verbose: false });
  const caPem = await fs.readFile(studio.announcement.ca);
  const { stalled } = await stalledHello(`https://localhost:${studio.announcement.port}`, caPem);
  await studio.stop();
  assert.ok((await stalled).error, 'the stalled exchange is cut off');
  await fs.rm(state, { recursive: true, force: true });
});

test('stops cleanly on SIGTERM, also with an exchange stalled', watchdog, async () => {
  const state = await freshState();
  const child = spawn('node', [server, '--port', '0', '--state', state], { stdio: ['ignore', 'pipe', 'inherit'] });
  const line = await new Promise((resolve) => child.stdout.once('data', (d) => resolve(d.toString())));
  const { port, ca } = JSON.parse(line.split('\n')[0]);
  const { stalled } = await stalledHello(`https://localhost:${port}`, await fs.readFile(ca));
  child.kill('SIGTERM');
  const [code, signal] = await new Promise((resolve) => child.once('exit', (c, s) => resolve([c, s])));
  assert.equal(signal, null);
  assert.equal(code, 0);
  assert.ok((await stalled).error, 'the stalled exchange is cut off');
  await fs.rm(state, { recursive: true, force: true });
});

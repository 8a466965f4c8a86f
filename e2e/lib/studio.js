// The stand-in studio (tools/studio) as a child process of the test file. Its HTTPS authority
// is the repository's (tools/studio/.state), which the automation build trusts, so the
// launcher pointed at it by `launcherAddresses` talks to it as to the real studio.
import { readFileSync } from 'node:fs';
import { request } from 'node:https';
import { connect } from 'node:tls';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

import { startChild, stopChild } from './children.js';
import { withDeadline } from './wait.js';

const REPO_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const STUDIO_SERVER = path.join(REPO_ROOT, 'tools', 'studio', 'server.mjs');

// `port` 0 picks a free port; a fixed one fails when it is taken.
export async function startStudio({ port = 0, timeoutMs = 20_000 } = {}) {
  const handle = startChild(process.execPath, [STUDIO_SERVER, '--port', String(port), '--http-port', '0'],
    { env: process.env });
  const announced = new Promise((resolve, reject) => {
    createInterface({ input: handle.child.stdout }).once('line', resolve);
    handle.exited.then(({ code, signal }) =>
      reject(new Error(`the studio ended before it listened (code ${code}, signal ${signal}): ${handle.log.text}`)));
    handle.spawned.catch(reject);
  });
  let announcement;
  try {
    announcement = JSON.parse(await withDeadline(announced, timeoutMs, 'the studio to announce its ports'));
  } catch (error) {
    await stopChild(handle);
    throw error;
  }
  const origin = `https://localhost:${announcement.port}`;
  const ca = readFileSync(announcement.ca);

  // A control call over HTTPS; answers the parsed JSON body.
  const control = (method, pathname, body) => new Promise((resolve, reject) => {
    const payload = body === undefined ? undefined : JSON.stringify(body);
    const req = request(`${origin}${pathname}`, {
      method,
      ca,
      headers: payload === undefined ? {} : { 'content-type': 'application/json', 'content-length': Buffer.byteLength(payload) },
      timeout: 10_000,
    }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (chunk) => { text += chunk; });
      res.on('end', () => {
        if (res.statusCode < 200 || res.statusCode > 299) {
          reject(new Error(`studio ${method} ${pathname}: HTTP ${res.statusCode}: ${text}`));
          return;
        }
        try {
          resolve(JSON.parse(text));
        } catch {
          reject(new Error(`studio ${method} ${pathname}: not JSON: ${text.slice(0, 200)}`));
        }
      });
    });
    req.on('timeout', () => req.destroy(new Error(`studio ${method} ${pathname}: no answer within 10 s`)));
    req.on('error', reject);
    req.end(payload);
  });

  // The server's own certificate as PEM: WebKit lets a session trust one certificate for a
  // host, not an authority, and the studio makes a new one at every start.
  const serverCertificate = () => new Promise((resolve, reject) => {
    const socket = connect({ host: 'localhost', port: announcement.port, ca, servername: 'localhost' }, () => {
      const der = socket.getPeerCertificate().raw;
      socket.end();
      const base64 = der.toString('base64').match(/.{1,64}/g).join('\n');
      resolve(`-----BEGIN CERTIFICATE-----\n${base64}\n-----END CERTIFICATE-----\n`);
    });
    socket.setTimeout(10_000, () => socket.destroy(new Error('the studio sent no certificate within 10 s')));
    socket.once('error', reject);
  });

  return {
    port: announcement.port,
    origin,
    handle,
    // What the launcher sends, oldest first: {method, path, query, status, ...}.
    log: async () => (await control('GET', '/__control/log')).entries,
    reset: () => control('POST', '/__control/reset', {}),
    control,
    serverCertificate,
    stop: () => stopChild(handle),
  };
}

// The environment that points the automation build at a studio instead of its built-in one.
export function launcherAddresses(studio) {
  return {
    QM_AUTOMATION_API_SERVER: studio.origin,
    QM_AUTOMATION_UPDATE_FEED: `${studio.origin}/downloads/latest.json`,
  };
}

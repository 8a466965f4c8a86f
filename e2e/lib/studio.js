// The stand-in studio (tools/studio) as a child process of the test file. Its HTTPS authority
// and server certificate are the repository's (tools/studio/.state), which the automation build
// trusts (its native client the authority, its web view the certificate), so the launcher
// pointed at it by `launcherAddresses` talks to it as to the real studio, page and all.
import { cpSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { request } from 'node:https';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

import { startChild, stopChild } from './children.js';
import { withDeadline } from './wait.js';

const REPO_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const STUDIO_SERVER = path.join(REPO_ROOT, 'tools', 'studio', 'server.mjs');

// `port` 0 picks a free port; a fixed one fails when it is taken. `state` names another state
// folder than the repository's, for a studio whose certificate the launcher does not know
// (unless it holds copies of the repository's); `args` are more of the server's options.
// A state folder of its own holding copies of the repository's authority and certificate:
// the launcher trusts a studio on it, and what the studio keeps there (sessions) is this
// group's alone.
export function copiedState() {
  const state = mkdtempSync(path.join(tmpdir(), 'qm-e2e-studio-state-'));
  for (const part of ['authority', 'server']) {
    cpSync(path.join(REPO_ROOT, 'tools', 'studio', '.state', part), path.join(state, part), { recursive: true });
  }
  return state;
}

export async function startStudio({ port = 0, state = null, args = [], timeoutMs = 20_000 } = {}) {
  const stateArgs = state === null ? [] : ['--state', state];
  const handle = startChild(process.execPath,
    [STUDIO_SERVER, '--port', String(port), '--http-port', '0', ...stateArgs, ...args], { env: process.env });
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

  // A control call over HTTPS (or any call with JSON answers, given its headers); answers the
  // parsed JSON body.
  const control = (method, pathname, body, headers = {}) => new Promise((resolve, reject) => {
    const payload = body === undefined ? undefined : JSON.stringify(body);
    const req = request(`${origin}${pathname}`, {
      method,
      ca,
      headers: payload === undefined ? headers : { ...headers, 'content-type': 'application/json', 'content-length': Buffer.byteLength(payload) },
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

  return {
    port: announcement.port,
    origin,
    handle,
    // What the launcher sends, oldest first: {method, path, query, status, ...}.
    log: async () => (await control('GET', '/__control/log')).entries,
    reset: () => control('POST', '/__control/reset', {}),
    control,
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

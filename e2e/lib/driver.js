// WebKitWebDriver on a free loopback port. The launcher it starts inherits its environment,
// which is how each test group gives the launcher its own display and folders.
import { createServer } from 'node:net';

import { startChild, stopChild } from './children.js';
import { driverStatus } from './webdriver.js';
import { GiveUp, waitFor } from './wait.js';

const DRIVER = process.env.QM_WEBDRIVER ?? 'WebKitWebDriver';

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Up to 7 s before it answered.
export async function startDriver({ env, timeoutMs = 30_000 }) {
  // Another process may take the port between probing and binding; try a few.
  let lastError;
  for (let attempt = 0; attempt < 3; attempt += 1) {
    const port = await freePort();
    const handle = startChild(DRIVER, [`--port=${port}`], { env });
    const base = `http://127.0.0.1:${port}`;
    try {
      await handle.spawned;
      let ended = false;
      handle.exited.then(() => { ended = true; });
      await waitFor(async () => {
        if (ended) throw new GiveUp(`WebKitWebDriver exited: ${handle.log.text}`);
        return (await driverStatus(base, 1_000)).ready;
      }, { timeoutMs, what: `WebKitWebDriver on port ${port}` });
      return { base, port, handle, stop: () => stopChild(handle) };
    } catch (error) {
      lastError = error;
      await stopChild(handle);
    }
  }
  throw lastError;
}

// A private X server for one test file. Xvfb picks a free display number itself and writes
// it to the given descriptor once it accepts clients, which is also the readiness signal.
import { startChild, stopChild } from './children.js';
import { withDeadline } from './wait.js';

export const SCREEN = { width: 1920, height: 1080, depth: 24 };

export async function startXvfb({ timeoutMs = 15_000 } = {}) {
  const screen = `${SCREEN.width}x${SCREEN.height}x${SCREEN.depth}`;
  const handle = startChild('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', screen], {
    env: process.env,
    extraFds: 1,
  });
  const display = new Promise((resolve, reject) => {
    let text = '';
    handle.child.stdio[3].on('data', (chunk) => {
      text += chunk.toString();
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    handle.exited.then(({ code, signal }) =>
      reject(new Error(`Xvfb ended before it was ready (code ${code}, signal ${signal}): ${handle.log.text}`)));
    handle.spawned.catch(reject);
  });
  try {
    const name = await withDeadline(display, timeoutMs, 'Xvfb to report its display');
    return { display: name, screen: SCREEN, handle, stop: () => stopChild(handle) };
  } catch (error) {
    await stopChild(handle);
    throw error;
  }
}

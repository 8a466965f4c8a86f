// The stand-in studio server as a child process, with its plain-http listener: the page's
// policy names that listener, and the preview's development server address leads to it.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { STUDIO_SERVER } from './paths.js';

// `corsOrigins`: the origins of pages that call the studio's API from the browser.
export async function startStudio({ corsOrigins = [] } = {}) {
  const args = ['--port', '0', '--http-port', '0', ...corsOrigins.flatMap((origin) => ['--cors-origin', origin])];
  const child = spawn(process.execPath, [STUDIO_SERVER, ...args], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk));
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const firstLine = new Promise((resolve) => createInterface({ input: child.stdout }).once('line', resolve));
  const line = await Promise.race([
    firstLine,
    exited.then((code) => Promise.reject(new Error(`the studio exited with ${code} before it listened:\n${stderr}`))),
  ]);
  const announcement = JSON.parse(line);
  return {
    httpOrigin: `http://localhost:${announcement.httpPort}`,
    httpsOrigin: `https://localhost:${announcement.port}`,
    stderr: () => stderr,
    stop: async () => {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await exited;
    },
  };
}

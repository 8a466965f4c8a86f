// The stand-in studio server as a child process, with its plain-http listener: the page's
// policy names that listener, and the preview's development server address leads to it.
import { startStudioProcess } from '../../../tools/studio/child.mjs';

// `corsOrigins`: the origins of pages that call the studio's API from the browser.
export function startStudio({ corsOrigins = [] } = {}) {
  return startStudioProcess(['--port', '0', '--http-port', '0', ...corsOrigins.flatMap((origin) => ['--cors-origin', origin])]);
}

// Command-line options of the stand-in studio server.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export const defaultStateDir = path.resolve(here, '..', '.state');
export const defaultPort = 47443;

export const usage = `usage: node server.mjs [serve] [options]
       node server.mjs ca [--state DIR]
       node server.mjs certificate [--state DIR]

serve (default)   run the studio on loopback; the first line of standard output is
                  {"port":N,"httpPort":N|null,"proxyPort":N|null,"ca":PATH,"certificate":PATH,"pid":N}
ca                make sure the test authority exists and print its certificate's path
certificate       make sure the authority and the server certificate exist and print the
                  server certificate's path

  --port N        HTTPS port (default ${defaultPort}; 0 picks a free one)
  --http-port N   also serve plain HTTP on this port (0 picks a free one)
  --proxy-port N  also run a CONNECT proxy (loopback targets only) on this port
  --state DIR     where the authority and server certificate are kept (default ${defaultStateDir})
  --cors-origin O also let the page origin O call the API (repeatable; quillmarsh://localhost
                  always may)
  --keep-sessions keep the demo accounts' sessions in the state folder, so that a launcher that
                  stayed signed in is still signed in when the studio starts again (for local
                  runs: tests share the state folder, so by default sessions live in memory)
  --verbose       print each request to standard error
`;

export class UsageError extends Error {
  constructor(message) {
    super(message);
    this.exitCode = 2;
  }
}

function portNumber(flag, text) {
  if (!/^\d+$/.test(text ?? '') || Number(text) > 65535) {
    throw new UsageError(`${flag} wants a port number from 0 to 65535`);
  }
  return Number(text);
}

export function parseOptions(argv) {
  const options = {
    command: 'serve',
    port: defaultPort,
    httpPort: null,
    proxyPort: null,
    state: defaultStateDir,
    verbose: false,
    keepSessions: false,
    corsOrigins: [],
    help: false,
  };
  const args = [...argv];
  if (['serve', 'ca', 'certificate'].includes(args[0])) options.command = args.shift();
  while (args.length > 0) {
    const flag = args.shift();
    switch (flag) {
      case '--port': options.port = portNumber(flag, args.shift()); break;
      case '--http-port': options.httpPort = portNumber(flag, args.shift()); break;
      case '--proxy-port': options.proxyPort = portNumber(flag, args.shift()); break;
      case '--state': {
        const dir = args.shift();
        if (!dir) throw new UsageError('--state wants a folder');
        options.state = path.resolve(dir);
        break;
      }
      case '--cors-origin': {
        const origin = args.shift();
        if (!origin || origin !== origin.trim()) throw new UsageError('--cors-origin wants an origin such as http://127.0.0.1:8080');
        options.corsOrigins.push(origin);
        break;
      }
      case '--keep-sessions': options.keepSessions = true; break;
      case '--verbose': options.verbose = true; break;
      case '--help': case '-h': options.help = true; break;
      default: throw new UsageError(`unknown argument ${JSON.stringify(flag)}\n\n${usage}`);
    }
  }
  return options;
}

// The launcher's update feed and the files it points at.
//
//   GET  /downloads/latest.json     the published feed; 404 until one is published
//   GET  /downloads/files/:name     a published file
//   POST /__control/release         {feed, files: {name: path}}: publish a feed as given (an
//                                   object, or a text served as it is) and copies of files
//   POST /__control/publish         {version, notes?, path, legacy?, key?}: sign a copy of `path`
//                                   with the minisign CLI (the local builds' test key unless `key`
//                                   names another secret key file) and publish a feed for it
import { execFile } from 'node:child_process';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const run = promisify(execFile);
const localKey = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '.state', 'update-key', 'update.key');

let feed = null;
let files = new Map();

export function reset() {
  feed = null;
  files = new Map();
}

function json(status, value) {
  return { status, headers: { 'content-type': 'application/json' }, body: `${JSON.stringify(value)}\n` };
}

async function readFiles(named) {
  const read = new Map();
  for (const [name, file] of Object.entries(named ?? {})) {
    if (!/^[A-Za-z0-9._-]+$/.test(name)) throw new Error(`file name ${name} is not a plain name`);
    read.set(name, await fs.readFile(file));
  }
  return read;
}

async function sign(file, { legacy, key }) {
  const scratch = await fs.mkdtemp(path.join(os.tmpdir(), 'qm-studio-sign-'));
  try {
    const copy = path.join(scratch, 'release');
    await fs.copyFile(file, copy);
    const args = ['-S', '-s', key ?? localKey, '-m', copy, '-x', `${copy}.minisig`, '-t', `release ${path.basename(file)}`];
    if (legacy) args.splice(1, 0, '-l');
    await run('minisign', args);
    return { bytes: await fs.readFile(copy), signature: await fs.readFile(`${copy}.minisig`) };
  } finally {
    await fs.rm(scratch, { recursive: true, force: true });
  }
}

export const routes = [
  {
    method: 'GET',
    path: '/downloads/latest.json',
    handle() {
      if (feed === null) return json(404, { error: 'no release is published' });
      const body = typeof feed === 'string' ? feed : `${JSON.stringify(feed)}\n`;
      return { status: 200, headers: { 'content-type': 'application/json' }, body };
    },
  },
  {
    method: 'GET',
    path: '/downloads/files/:name',
    handle({ params }) {
      const bytes = files.get(params.name);
      if (!bytes) return { status: 404, body: 'not found\n' };
      return { status: 200, headers: { 'content-type': 'application/octet-stream' }, body: bytes };
    },
  },
  {
    method: 'POST',
    path: '/__control/release',
    control: true,
    async handle({ json: parse }) {
      try {
        const asked = parse();
        files = await readFiles(asked.files);
        feed = asked.feed ?? null;
        return json(200, {});
      } catch (err) {
        return json(400, { error: err.message });
      }
    },
  },
  {
    method: 'POST',
    path: '/__control/publish',
    control: true,
    async handle({ json: parse, studio }) {
      try {
        const asked = parse();
        if (typeof asked.version !== 'string' || typeof asked.path !== 'string') {
          throw new Error('publish wants a version and a path');
        }
        const signed = await sign(asked.path, asked);
        const name = `quillmarsh-launcher-${asked.version}`;
        files = new Map([[name, signed.bytes]]);
        feed = {
          version: asked.version,
          notes: asked.notes ?? '',
          pub_date: new Date().toISOString(),
          platforms: {
            'linux-x86_64': {
              url: `https://localhost:${studio.ports.https}/downloads/files/${name}`,
              signature: signed.signature.toString('base64'),
            },
          },
        };
        return json(200, { feed });
      } catch (err) {
        return json(400, { error: err.message });
      }
    },
  },
];

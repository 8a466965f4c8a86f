// The automation build records what goes wrong in the page, and the harness fails a test on it.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, test } from 'node:test';

import { useLauncher } from '../lib/harness.js';
import { checkPageErrors, peekPageErrors, PageErrorsFound } from '../lib/page_errors.js';
import { waitFor } from '../lib/wait.js';

const HERE = path.dirname(fileURLToPath(import.meta.url));

// Each runs in the page; `message` must match what the record says of it.
const PROVOCATIONS = [
  {
    kind: 'console.error',
    provoke: "console.error('seeded console.error', { code: 7 })",
    message: /^seeded console\.error \{"code":7\}$/,
  },
  {
    kind: 'uncaught error',
    provoke: "setTimeout(() => { throw new TypeError('seeded uncaught error'); })",
    message: /^TypeError: seeded uncaught error/,
  },
  {
    kind: 'unhandled rejection',
    provoke: "Promise.reject(new RangeError('seeded rejection')); return null",
    message: /^RangeError: seeded rejection/,
  },
  {
    kind: 'unhandled rejection',
    provoke: "Promise.reject('a plain text'); return null",
    message: /^a plain text$/,
  },
];

describe("the page's error record", () => {
  const launcher = useLauncher('page-errors');

  launcher.test('the check names each uncaught error, unhandled rejection and console.error', async (session) => {
    for (const { kind, provoke, message } of PROVOCATIONS) {
      await session.executeSync(provoke);
      await waitFor(async () => (await peekPageErrors(session)).length > 0, { timeoutMs: 5_000, what: `a ${kind}` });
      const failure = await checkPageErrors(session).then(() => null, (error) => error);
      assert.ok(failure instanceof PageErrorsFound, `${provoke}: the check fails (${failure})`);
      assert.equal(failure.errors.length, 1, `${provoke}: ${failure.message}`);
      assert.equal(failure.errors[0].kind, kind, provoke);
      assert.match(failure.errors[0].message, message, provoke);
      assert.ok(failure.message.includes(`${kind}: `), `the failure names the kind: ${failure.message}`);
      assert.deepEqual(await peekPageErrors(session), [], 'the check empties the record');
    }
  });

  launcher.test('console.error still reaches the console and keeps its arguments', async (session) => {
    const seen = await session.call(() => {
      const error = new Error('inside');
      console.error('two parts', error);
      return window.__QM_PAGE_ERRORS__.splice(0).map((e) => e.message);
    });
    assert.equal(seen.length, 1);
    assert.match(seen[0], /^two parts Error: inside/);
  });
});

// The harness itself, in a test run of its own (up to 59 s): the seeded error fails exactly
// its test.
test('the harness fails a test whose page reported an error, and only that test', { timeout: 200_000 }, async () => {
  const artifacts = await mkdtemp(path.join(tmpdir(), 'qm-e2e-seeded-'));
  // Without this variable the child is a run of its own, not a part of this one.
  const env = { ...process.env, QM_E2E_ARTIFACTS: artifacts };
  delete env.NODE_TEST_CONTEXT;
  try {
    const run = await new Promise((resolve) => {
      execFile(process.execPath, ['--test', '--test-reporter=tap', path.join(HERE, 'fixtures', 'seeded_page_error.js')],
        { env, timeout: 180_000, maxBuffer: 16 << 20 },
        (error, stdout, stderr) => resolve({ code: error?.code ?? 0, stdout, stderr }));
    });
    const outcome = Object.fromEntries([...run.stdout.matchAll(/^\s*(not ok|ok) \d+ - (.+?)\s*$/gm)]
      .map(([, verdict, name]) => [name, verdict]));
    const report = `exit ${run.code}\n${run.stdout}\n${run.stderr}`;
    assert.deepEqual({
      seeded: outcome['seeds a console.error and asserts nothing'],
      expected: outcome['admits the error it expects'],
      after: outcome['starts with an empty record'],
    }, { seeded: 'not ok', expected: 'ok', after: 'ok' }, report);
    assert.equal(run.code, 1, report);
    assert.match(run.stdout, /console\.error: seeded by the fixture/, 'the failure names the error');
    const left = await readdir(artifacts);
    const output = left.find((name) => name.endsWith('.stderr.txt'));
    assert.ok(output, `the failure left its artifacts: ${left}`);
    assert.match(await readFile(path.join(artifacts, output), 'utf8'), /seeded by the fixture/);
  } finally {
    await rm(artifacts, { recursive: true, force: true });
  }
});

// What went wrong in the launcher's page: the automation build records every uncaught error,
// unhandled rejection and console.error call into window.__QM_PAGE_ERRORS__ as
// {kind, message}. The harness takes the record after each test and fails the test on any
// entry that the test did not say it expects.

// Empties the record and answers what it held (null when the page has no record: it is not the
// launcher's page, or the build is no automation build).
export function takePageErrors(session, timeoutMs = undefined) {
  const script = 'const e = window.__QM_PAGE_ERRORS__; return e ? e.splice(0, e.length) : null';
  return session.command('POST', '/execute/sync', { script, args: [] }, timeoutMs);
}

// Reads the record and leaves it as it is.
export function peekPageErrors(session) {
  return session.executeSync('const e = window.__QM_PAGE_ERRORS__; return e ? e.slice() : null');
}

// The entries that no pattern of `expected` (RegExps matched against "kind: message") admits.
export function unexpectedPageErrors(errors, expected = []) {
  return (errors ?? []).filter(({ kind, message }) => !expected.some((pattern) => pattern.test(`${kind}: ${message}`)));
}

export class PageErrorsFound extends Error {
  constructor(errors) {
    const lines = errors.map(({ kind, message }) => `  ${kind}: ${message}`);
    super(`the page reported ${errors.length === 1 ? 'an error' : `${errors.length} errors`}:\n${lines.join('\n')}`);
    this.name = 'PageErrorsFound';
    this.errors = errors;
  }
}

// Takes the record and throws PageErrorsFound naming every unexpected entry. A page without a
// record fails too: the check would otherwise pass on a build that records nothing.
export async function checkPageErrors(session, { expected = [] } = {}) {
  const errors = await takePageErrors(session);
  if (errors === null) throw new Error('the page keeps no error record (window.__QM_PAGE_ERRORS__): is this the automation build?');
  const unexpected = unexpectedPageErrors(errors, expected);
  if (unexpected.length > 0) throw new PageErrorsFound(unexpected);
  return errors;
}

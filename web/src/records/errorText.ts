// The one rule that turns any failure into the text the interface shows: the shell's
// rejection text, an exception, or an account-client error (an object with a text message).
export function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (typeof error === 'object' && error !== null && 'message' in error && typeof error.message === 'string') {
    return error.message;
  }
  try {
    return String(error);
  } catch {
    // An object without a prototype (or with a throwing toString) has no string form;
    // showing a failure must not become a failure of its own.
    return Object.prototype.toString.call(error);
  }
}

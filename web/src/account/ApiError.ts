import { translate } from '../i18n';
import type { MessageValues } from '../i18n';

// The one failure of the account client. `message` is what the user reads (already in the
// active language, or the server's own text), so errorText shows it as it stands.
export class ApiError extends Error {
  readonly code: string;
  readonly field: string | undefined;
  readonly status: number;

  constructor(message: string, { code = 'error', field, status = 0 }: { code?: string; field?: string | undefined; status?: number } = {}) {
    super(message);
    this.name = 'ApiError';
    this.code = code;
    this.field = field;
    this.status = status;
  }
}

// A failure whose text is a message key, looked up now, in the active language.
export function apiFailure(
  key: string,
  details: { code: string; field?: string | undefined; status?: number },
  values?: MessageValues,
): ApiError {
  return new ApiError(translate(key, values), details);
}

// A 2xx answer that lacks what the call needs fails like a server failure of that status.
export function badAnswer(status: number): ApiError {
  return apiFailure('err.http', { code: 'bad_answer', status }, { status: String(status) });
}

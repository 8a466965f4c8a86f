import { field, isObject, textField, type JsonObject } from '../records/fields';
import { ApiError, apiFailure } from './ApiError';
import { trimServerUrl } from './serverUrl';

export type Method = 'GET' | 'POST';

// The answer body as an object: an empty body, one that is not JSON and any JSON that is
// not a plain object (null, a list, a number, a text) all count as {}.
async function answerObject(response: Response): Promise<JsonObject> {
  let text: string;
  try {
    text = await response.text();
  } catch {
    return {};
  }
  try {
    const value: unknown = JSON.parse(text);
    return isObject(value) ? value : {};
  } catch {
    return {};
  }
}

function serverFailure(status: number, answer: JsonObject): ApiError {
  const err = field(answer, 'error');
  const error = isObject(err) ? err : {};
  const message = textField(error, 'message');
  const code = textField(error, 'code');
  const errorField = textField(error, 'field');
  const details = { code: code || `http_${status}`, field: errorField || undefined, status };
  return message
    ? new ApiError(message, details)
    : apiFailure('err.http', details, { status: String(status) });
}

// One request to the API server. No credentials of the browser go with it, there is no
// timeout of its own and no retry.
export async function apiRequest(
  base: string,
  method: Method,
  path: string,
  body?: object,
  token?: string | null,
): Promise<JsonObject> {
  const headers: Record<string, string> = {
    'Content-Type': 'application/json',
    'X-QVX-CSRF': '1',
    'X-QVX-Client': 'launcher',
  };
  if (token) headers.Authorization = `Bearer ${token}`;
  let response: Response;
  try {
    response = await fetch(`${trimServerUrl(base)}${path}`, {
      method,
      headers,
      credentials: 'omit',
      body: body === undefined ? null : JSON.stringify(body),
    });
  } catch {
    throw apiFailure('err.network', { code: 'network', status: 0 });
  }
  const answer = await answerObject(response);
  if (response.status < 200 || response.status > 299) throw serverFailure(response.status, answer);
  return answer;
}

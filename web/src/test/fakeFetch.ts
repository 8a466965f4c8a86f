import { vi } from 'vitest';

// A stand-in for the browser's fetch: answers are scripted per path (in order, the last one
// repeating), and every call is kept as it was sent.
export type FakeAnswer =
  | { status: number; body?: unknown; text?: string }
  | { network: true }
  | { hang: true };

export interface SentRequest {
  url: string;
  method: string;
  headers: Record<string, string>;
  credentials: RequestCredentials | undefined;
  body: unknown;
}

export function fakeFetch(script: Record<string, FakeAnswer | FakeAnswer[]>) {
  const sent: SentRequest[] = [];
  // When each request was sent, in the (possibly fake) clock's milliseconds.
  const times: number[] = [];
  const queues = new Map(Object.entries(script).map(([path, a]) => [path, Array.isArray(a) ? [...a] : [a]]));
  const fetch = vi.fn(async (input: string, init: RequestInit = {}) => {
    const url = new URL(input);
    times.push(Date.now());
    sent.push({
      url: input,
      method: init.method ?? 'GET',
      headers: { ...(init.headers as Record<string, string>) },
      credentials: init.credentials,
      body: typeof init.body === 'string' ? JSON.parse(init.body) : init.body,
    });
    const queue = queues.get(url.pathname);
    if (!queue || queue.length === 0) throw new Error(`no answer scripted for ${url.pathname}`);
    const answer = queue.length > 1 ? queue.shift()! : queue[0]!;
    if ('network' in answer) throw new TypeError('Failed to fetch');
    if ('hang' in answer) return new Promise<Response>(() => {});
    const text = answer.text ?? (answer.body === undefined ? '' : JSON.stringify(answer.body));
    return new Response(answer.status === 204 ? null : text, { status: answer.status });
  });
  vi.stubGlobal('fetch', fetch);
  return {
    sent,
    times,
    paths: () => sent.map((r) => new URL(r.url).pathname),
    answer(path: string, ...answers: FakeAnswer[]) {
      queues.set(path, answers);
    },
  };
}

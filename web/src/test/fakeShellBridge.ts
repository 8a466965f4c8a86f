import type { ShellBridge } from '../bridge';

export interface Deferred<T> {
  promise: Promise<T>;
  resolve(value: T): void;
  reject(reason: unknown): void;
}

export function deferred<T = unknown>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

export interface FakeShellBridge extends ShellBridge {
  /** Every invoke, listen and unlisten, oldest first. */
  calls: { name: string; args: Record<string, unknown> }[];
  /** How an operation answers from now on: a value, or a function of the arguments. */
  answer(name: string, outcome: (args: Record<string, unknown>) => Promise<unknown>): void;
  emit(event: string, payload: unknown): void;
  listening(event: string): boolean;
}

/** A stand-in for the shell's injected object; unscripted operations are not available. */
export function fakeShellBridge(): FakeShellBridge {
  const calls: FakeShellBridge['calls'] = [];
  const answers = new Map<string, (args: Record<string, unknown>) => Promise<unknown>>();
  const listeners = new Map<string, (payload: unknown) => void>();
  return {
    calls,
    answer: (name, outcome) => void answers.set(name, outcome),
    invoke(name, args = {}) {
      calls.push({ name, args: structuredClone(args) });
      const outcome = answers.get(name);
      return outcome ? outcome(args) : Promise.reject(`Shell operation ${name} is not available`);
    },
    async listen(event, handler) {
      calls.push({ name: 'listen', args: { event } });
      listeners.set(event, handler);
      return async () => {
        calls.push({ name: 'unlisten', args: { event } });
        listeners.delete(event);
        return null;
      };
    },
    emit: (event, payload) => listeners.get(event)?.(structuredClone(payload)),
    listening: (event) => listeners.has(event),
  };
}

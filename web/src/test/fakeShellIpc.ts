import type { ShellBridge } from '../bridge/shell';

export interface ShellCall {
  name: string;
  // Absent when the page sent no arguments at all.
  args?: Record<string, unknown>;
}

export interface FakeShellBridge extends ShellBridge {
  /** Every invoke, listen and unlisten, oldest first; listen and unlisten carry `{event}`. */
  calls: ShellCall[];
  /** How an operation answers from now on, given its arguments. */
  answer(name: string, outcome: (args: Record<string, unknown>) => Promise<unknown>): void;
  /** Hands each listener of `event` its own copy of the payload. */
  emit(event: string, payload: unknown): void;
  listening(event: string): boolean;
}

/** A stand-in for the object the shell injects; an operation not scripted is not available. */
export function fakeShellBridge(): FakeShellBridge {
  const calls: ShellCall[] = [];
  const answers = new Map<string, (args: Record<string, unknown>) => Promise<unknown>>();
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  return {
    calls,
    answer: (name, outcome) => void answers.set(name, outcome),
    invoke(name, args) {
      calls.push(args === undefined ? { name } : { name, args: structuredClone(args) });
      const outcome = answers.get(name);
      return outcome ? outcome(args ?? {}) : Promise.reject(`Shell operation ${name} is not available`);
    },
    async listen(event, handler) {
      calls.push({ name: 'listen', args: { event } });
      const handlers = listeners.get(event) ?? new Set();
      handlers.add(handler);
      listeners.set(event, handlers);
      return async () => {
        calls.push({ name: 'unlisten', args: { event } });
        handlers.delete(handler);
        if (handlers.size === 0 && listeners.get(event) === handlers) listeners.delete(event);
        return null;
      };
    },
    emit: (event, payload) => {
      for (const handler of [...(listeners.get(event) ?? [])]) handler(structuredClone(payload));
    },
    listening: (event) => listeners.has(event),
  };
}

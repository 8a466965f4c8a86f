import { vi, type Mock } from 'vitest';
import type { Actions } from '../records/types';

export type FakeActions = { [K in keyof Actions]: Mock<Actions[K]> };

/** Every page action as a spy, so a test can see which one a control called and with what. */
export function fakeActions(): FakeActions {
  return {
    open: vi.fn(),
    install: vi.fn(),
    repair: vi.fn(),
    updateAll: vi.fn(),
    dequeue: vi.fn(),
    pause: vi.fn(),
    cancel: vi.fn(),
    uninstall: vi.fn(),
    launch: vi.fn(),
    buy: vi.fn(),
  };
}

/** Every action called so far, in the order of this record, each with the game id it got. */
export function actionCalls(actions: FakeActions): [string, unknown][] {
  const calls: [string, unknown][] = [];
  for (const [name, spy] of Object.entries(actions) as [string, Mock][]) {
    for (const args of spy.mock.calls) {
      const first = args[0] as unknown;
      calls.push([name, typeof first === 'object' && first !== null && 'id' in first ? (first as { id: string }).id : first]);
    }
  }
  return calls;
}

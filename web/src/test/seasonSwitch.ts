import type * as Season from '../art/season';

// The season module decides once, as it loads, so a test switches the festive season through
// a mock of it. `vi.mock` stays in each test file, where Vitest hoists it:
//   vi.mock('../../art/season', async (original) => (await import('../../test/seasonSwitch')).switchedSeason(original));
// and the test sets `season.on`, which its after-each puts back.
export const season = { on: false };

export async function switchedSeason(importOriginal: <M>() => Promise<M>): Promise<typeof Season> {
  return {
    ...(await importOriginal<typeof Season>()),
    get festiveSeason() {
      return season.on;
    },
  };
}

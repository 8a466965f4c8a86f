import { vi } from 'vitest';

// What code reads to learn the time. A fake clock that leaves either real lets the
// machine's speed into the test: the time read moves while the faked timers stand still.
const timeReaders = ['Date', 'performance'] as const;

/** Makes `vi.useFakeTimers` refuse a `toFake` that leaves a time reader real; without one it
 *  takes the configured list, which fakes every clock. */
export function requireWholeFakeClock(): void {
  const installFakeClock = vi.useFakeTimers.bind(vi);
  vi.useFakeTimers = (config) => {
    const real = timeReaders.filter((reader) => config?.toFake && !config.toFake.includes(reader));
    if (real.length > 0) {
      throw new Error(`vi.useFakeTimers: toFake leaves ${real.join(' and ')} real; leave toFake out to fake every clock`);
    }
    return installFakeClock(config);
  };
}

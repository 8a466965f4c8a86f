import { act } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { App } from './App';
import { fakeBackend } from './test/fakeBackend';
import { fakeFetch } from './test/fakeFetch';
import { cleanup, render } from './test/render';

// A title bar that closes the window through the backend the root was given.
vi.mock('./screens', async () => {
  const { rootScreens } = await import('./test/StandIn');
  const { useBackend } = await import('./state/useBackend');
  function TitleBar() {
    const backend = useBackend();
    return (
      <button type="button" className="close" onClick={() => backend.close()}>
        Close
      </button>
    );
  }
  return { ...(await rootScreens()), TitleBar };
});

// Out of season whatever the day of the run, as the root's other tests.
vi.mock('./art/season', async (original) => (await import('./test/seasonSwitch')).switchedSeason(original));

// The root starts its splash, update checks and progress sampling on the clock.
beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

it("a screen reaches the root's backend through useBackend", async () => {
  fakeFetch({ '/api/auth/providers': { status: 503 } });
  const backend = fakeBackend({ serverUrl: 'https://api.test', installDir: '/games', autoUpdate: false });
  const view = render(<App backend={backend} />);
  await act(async () => {});
  act(() => (view.container.querySelector('button.close') as HTMLButtonElement).click());
  expect(backend.log).toContain('close');
});

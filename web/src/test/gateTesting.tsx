// Shared by the gate's tests: the gate over the real account client, with the browser's
// fetch scripted by `fakeFetch` and the native side by the fake backend.
import { act } from 'react';
import { afterEach, beforeEach, vi } from 'vitest';
import type { Settings } from '../records/types';
import { SignInGate } from '../screens/gate/SignInGate';
import { BackendContext } from '../state/useBackend';
import { fakeBackend, type Answers } from './fakeBackend';
import { fakeFetch, type FakeAnswer } from './fakeFetch';
import { render } from './render';
import { resetPage } from './resetPage';

// Every gate test runs on the fake clock and leaves no tree, stubbed fetch or stored session
// behind.
export function gateTestHooks() {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(resetPage);
}

export const SERVER = 'https://api.test';
export const settingsAt = (serverUrl: string): Settings => ({ serverUrl, installDir: '/games', autoUpdate: true });

export const providersAnswer = (providers: object[], siteUrl = 'https://site.test'): FakeAnswer => ({
  status: 200,
  body: { providers, siteUrl },
});
export const GOOGLE = { id: 'google', label: 'Google', simulated: false };
export const TEST_PROVIDER = { id: 'test', label: 'Test Account', simulated: true };

export const signedInAnswer = (username = 'player'): FakeAnswer => ({
  status: 200,
  body: { token: 'tok', user: { id: `id-${username}`, username } },
});

interface GateOptions {
  serverUrl?: string;
  notice?: string;
  // The account server's answers by path; the providers answer Google and a test provider
  // unless given.
  script?: Record<string, FakeAnswer | FakeAnswer[]>;
  answers?: Answers;
}

export function showGate({ serverUrl = SERVER, notice = '', script = {}, answers = {} }: GateOptions = {}) {
  const server = fakeFetch({ '/api/auth/providers': providersAnswer([GOOGLE, TEST_PROVIDER]), ...script });
  const backend = fakeBackend(settingsAt(serverUrl), answers);
  const onSignedIn = vi.fn();
  const node = (url: string, shownNotice: string) => (
    <BackendContext value={backend}>
      <SignInGate settings={settingsAt(url)} notice={shownNotice} onSignedIn={onSignedIn} />
    </BackendContext>
  );
  const { container, rerender, unmount } = render(node(serverUrl, notice));
  const gate = {
    container,
    server,
    backend,
    onSignedIn,
    unmount,
    rerender: (url: string, shownNotice = notice) => rerender(node(url, shownNotice)),
    find: <E extends Element = HTMLElement>(selector: string) => container.querySelector<E>(selector),
    text: (selector: string) => container.querySelector(selector)?.textContent ?? null,
    input: (id: string) => container.querySelector<HTMLInputElement>(`#${id}`)!,
    // The button whose text (or name, for a button drawn as a picture) is `name`.
    button(name: string): HTMLButtonElement {
      const found = [...container.querySelectorAll('button')].find(
        (b) => b.textContent === name || b.getAttribute('aria-label') === name,
      );
      if (!found) throw new Error(`no button "${name}" in: ${container.textContent}`);
      return found;
    },
    click(name: string) {
      const button = gate.button(name);
      act(() => button.click());
    },
    type(id: string, value: string) {
      const input = gate.input(id);
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
      act(() => {
        setValue.call(input, value);
        input.dispatchEvent(new Event('input', { bubbles: true }));
      });
    },
    tick(selector: string) {
      act(() => container.querySelector<HTMLInputElement>(selector)!.click());
    },
    submit() {
      const form = container.querySelector<HTMLFormElement>('form.auth-form')!;
      act(() => form.requestSubmit());
    },
    sentTo: (path: string) => server.sent.filter((r) => new URL(r.url).pathname === path),
    error: () => container.querySelector('[role="alert"].form-error')?.textContent ?? null,
    invalid: () => [...container.querySelectorAll('[aria-invalid="true"]')].map((e) => e.id),
  };
  return gate;
}

export type Gate = ReturnType<typeof showGate>;

// Lets the scripted answers arrive and the gate take them in; with `ms`, the clock runs on.
export async function settle(ms = 0) {
  await act(() => vi.advanceTimersByTimeAsync(ms));
}

import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import { App } from './App';
import type { ShellBridge } from './bridge';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

type Answer = { value: unknown } | { error: unknown };

// Stands in for the bridge that the shell injects: answers each name from a table and
// records the calls it was given.
function fakeBridge(answers: Record<string, Answer>) {
  const calls: string[] = [];
  const bridge: ShellBridge = {
    invoke(name) {
      calls.push(name);
      const answer = answers[name];
      if (!answer) return Promise.reject(`Command ${name} not found`);
      return 'value' in answer ? Promise.resolve(answer.value) : Promise.reject(answer.error);
    },
    listen: () => Promise.resolve(() => Promise.resolve()),
  };
  return { bridge, calls };
}

let container: HTMLElement | undefined;
let root: Root | undefined;

async function renderApp(): Promise<HTMLElement> {
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
  await act(async () => root!.render(<App />));
  // Lets the answered promises settle and their state updates commit.
  await act(async () => new Promise((resolve) => setTimeout(resolve, 0)));
  return container;
}

const text = (page: HTMLElement, id: string) =>
  page.querySelector(`[data-testid="${id}"]`)?.textContent ?? null;

afterEach(() => {
  act(() => root?.unmount());
  container?.remove();
  delete window.__QUILLMARSH_IPC__;
});

describe('App', () => {
  it('says it runs outside the launcher when the shell bridge is absent', async () => {
    const page = await renderApp();
    expect(text(page, 'outside')).toMatch(/outside the launcher/);
    expect(text(page, 'version')).toBeNull();
  });

  it('shows the version and the settings that the shell answers', async () => {
    const { bridge, calls } = fakeBridge({
      'app:version': { value: '0.6.0' },
      get_settings: { value: { language: 'en', installDir: '/home/you/QVX Games' } },
    });
    window.__QUILLMARSH_IPC__ = bridge;
    const page = await renderApp();
    expect(text(page, 'version')).toBe('0.6.0');
    expect(JSON.parse(text(page, 'settings') ?? '')).toEqual({
      language: 'en',
      installDir: '/home/you/QVX Games',
    });
    expect(text(page, 'outside')).toBeNull();
    expect(new Set(calls)).toEqual(new Set(['app:version', 'get_settings']));
  });

  it.each([
    { why: 'the shell rejects with one line of text', error: 'Settings file is damaged', shown: 'Error: Settings file is damaged' },
    { why: 'an Error thrown on the way shows its message', error: new Error('bridge gone'), shown: 'Error: bridge gone' },
  ])('shows a rejected command as its error text: $why', async ({ error, shown }) => {
    const { bridge } = fakeBridge({ 'app:version': { value: '0.6.0' }, get_settings: { error } });
    window.__QUILLMARSH_IPC__ = bridge;
    const page = await renderApp();
    expect(text(page, 'settings')).toBe(shown);
    expect(text(page, 'version')).toBe('0.6.0');
  });
});

import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import { fixturePacks } from '../test/fixturePacks';
import { createI18n } from './engine';
import { bindHooks } from './hooks';
import { createPackLoader } from './packLoader';

let root: Root | undefined;
let container: HTMLElement | undefined;

afterEach(() => {
  act(() => root?.unmount());
  container?.remove();
  localStorage.clear();
});

describe('useTranslate and useLanguage', () => {
  it('render a component again in the language just applied', async () => {
    const i18n = createI18n(createPackLoader(fixturePacks));
    const { useLanguage, useTranslate } = bindHooks(i18n);
    let renders = 0;
    function Play() {
      const t = useTranslate();
      renders += 1;
      return <button>{t('common.play')}</button>;
    }
    function Code() {
      return <span>{useLanguage()}</span>;
    }
    container = document.createElement('div');
    document.body.append(container);
    root = createRoot(container);
    await act(async () => root!.render(<><Play /><Code /></>));
    expect(container.textContent).toBe('Playen');

    await act(() => i18n.setLanguage('fr'));
    expect(container.textContent).toBe('Jouerfr');

    const before = renders;
    await act(() => i18n.setLanguage('fr'));
    expect(renders).toBe(before);
  });
});

import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { initLanguage, languagePreference, setLanguage } from './instance';
import { LanguagePicker } from './LanguagePicker';

let root: Root | undefined;
let container: HTMLElement | undefined;

async function renderPicker(): Promise<HTMLSelectElement> {
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
  await act(async () => root!.render(<LanguagePicker id="language" className="language-select" />));
  return container.querySelector('select')!;
}

afterEach(async () => {
  act(() => root?.unmount());
  container?.remove();
  vi.restoreAllMocks();
  await setLanguage('system');
  localStorage.clear();
});

describe('LanguagePicker', () => {
  it('offers the system choice first, then every language in table order', async () => {
    vi.spyOn(navigator, 'languages', 'get').mockReturnValue(['de-AT']);
    const select = await renderPicker();
    const options = [...select.options].map((option) => [option.value, option.lang, option.text]);
    expect(select.id).toBe('language');
    expect(select.className).toBe('language-select');
    expect(options).toEqual([
      ['system', '', 'Same as system (Deutsch)'],
      ['en', 'en', 'English'],
      ['si', 'si', 'සිංහල · Sinhala'],
      ['ta', 'ta', 'தமிழ் · Tamil'],
      ['hi', 'hi', 'हिन्दी · Hindi'],
      ['zh-CN', 'zh-CN', '简体中文 · Chinese (Simplified)'],
      ['ja', 'ja', '日本語 · Japanese'],
      ['ko', 'ko', '한국어 · Korean'],
      ['ar', 'ar', 'العربية · Arabic'],
      ['es', 'es', 'Español · Spanish'],
      ['fr', 'fr', 'Français · French'],
      ['de', 'de', 'Deutsch · German'],
      ['pt-BR', 'pt-BR', 'Português (Brasil) · Portuguese (Brazil)'],
      ['ru', 'ru', 'Русский · Russian'],
    ]);
  });

  it.each([
    { stored: 'ko', shown: 'ko', why: 'a stored language' },
    { stored: 'xx', shown: 'system', why: 'an unusable stored value' },
  ])('starts at the preference: $why', async ({ stored, shown }) => {
    localStorage.setItem('qm-lang', stored);
    await initLanguage();
    const select = await renderPicker();
    expect(select.value).toBe(shown);
  });

  it('applies and stores a choice at once', async () => {
    const select = await renderPicker();
    await act(async () => {
      select.value = 'fr';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect([select.value, languagePreference(), localStorage.getItem('qm-lang')]).toEqual(['fr', 'fr', 'fr']);
  });
});

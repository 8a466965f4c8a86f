import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { activeLanguage, setLanguage } from '../../i18n';
import { cleanup, render } from '../../test/render';
import { LanguageSection } from './LanguageSection';

afterEach(async () => {
  cleanup();
  await act(() => setLanguage('system'));
  localStorage.clear();
});

describe('LanguageSection', () => {
  it('a choice in the labelled picker switches the section at once and is kept, with no save', async () => {
    const { container } = render(<LanguageSection />);
    const select = container.querySelector('select#language') as HTMLSelectElement;
    expect(container.querySelector('label[for="language"]')!.textContent).toBe('Language');
    await act(async () => {
      select.value = 'fr';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(localStorage.getItem('qm-lang')).toBe('fr');
    // The French pack loads on first use; the section follows as soon as it is there.
    await act(() => vi.waitFor(() => expect(activeLanguage()).toBe('fr')));
    expect(container.querySelector('label')!.textContent).toBe('Langue');
  });
});

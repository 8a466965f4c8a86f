import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { activeLanguage, setLanguage, subscribeLanguage } from '../../i18n';
import { nextLanguage } from '../../test/nextLanguage';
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
    const switched = nextLanguage(subscribeLanguage, activeLanguage);
    await act(async () => {
      select.value = 'fr';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(localStorage.getItem('qm-lang')).toBe('fr');
    // The French pack loads on first use; the section follows as soon as it is there.
    expect(await act(() => switched)).toBe('fr');
    expect(container.querySelector('label')!.textContent).toBe('Langue');
  });
});

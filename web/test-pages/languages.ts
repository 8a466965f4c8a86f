// Lists every text of the active language, as the interface would show it, for the Chromium
// tests to read and photograph. Languages change only through the real loader: the tests
// call setLanguage, and the list follows each applied language.
import en from '../src/i18n/en';
import { activeLanguage, initLanguage, setLanguage, subscribeLanguage, translate } from '../src/i18n';
import '../src/styles';
import './languages.css';

declare global {
  interface Window {
    languagesUnderTest?: { setLanguage: typeof setLanguage; activeLanguage: typeof activeLanguage };
  }
}

const pluralSuffix = /_(zero|one|two|few|many|other)$/;
const englishKeys = Object.keys(en);
const plainKeys = englishKeys.filter((key) => !pluralSuffix.test(key));
const pluralMessages = [...new Set(englishKeys.filter((key) => key.endsWith('_other')).map((key) => key.slice(0, -'_other'.length)))];

// For each plural category of the language, a count that picks it; fractions reach the
// `other` of languages such as Russian, where every whole number has a category of its own.
const candidateCounts = [...Array.from({ length: 201 }, (_, n) => n), 1001, 1_000_000, 1.5];
function countsByCategory(code: string): [Intl.LDMLPluralRule, number][] {
  const rules = new Intl.PluralRules(code);
  return rules.resolvedOptions().pluralCategories.flatMap((category) => {
    const count = candidateCounts.find((n) => rules.select(n) === category);
    return count === undefined ? [] : [[category, count] as [Intl.LDMLPluralRule, number]];
  });
}

function row(key: string, text: string, count?: number): HTMLElement {
  const item = document.createElement('div');
  item.dataset.key = key;
  if (count !== undefined) item.dataset.count = String(count);
  const term = document.createElement('dt');
  term.textContent = key;
  const description = document.createElement('dd');
  description.textContent = text;
  item.append(term, description);
  return item;
}

function render() {
  const code = activeLanguage();
  document.getElementById('language')!.textContent = code;
  const rows = plainKeys.map((key) => row(key, translate(key)));
  for (const message of pluralMessages) {
    for (const [category, count] of countsByCategory(code)) {
      rows.push(row(`${message}_${category}`, translate(message, { count }), count));
    }
  }
  document.getElementById('texts')!.replaceChildren(...rows);
}

subscribeLanguage(render);
await initLanguage();
render();
window.languagesUnderTest = { setLanguage, activeLanguage };

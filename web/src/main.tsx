import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { removeLegacyKeys } from './account';
import { App } from './App';
import { applySeasonClass } from './art';
import { startDragRegions } from './bridge';
import { initLanguage } from './i18n';
import './styles';

const root = document.getElementById('root');
if (!root) throw new Error('index.html has no #root element');

// Sessions of older versions are never read again; they go before anything else runs.
removeLegacyKeys();
// The bridge, the festive season and the reduced-motion preference are each decided once,
// when their modules load; the season then dresses the page.
applySeasonClass();
startDragRegions();

// The first frame is already in the user's language.
await initLanguage();

createRoot(root).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

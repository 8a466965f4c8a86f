import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import { startDragRegions } from './bridge';
import { initLanguage } from './i18n';
import './styles.css';

const root = document.getElementById('root');
if (!root) throw new Error('index.html has no #root element');

startDragRegions();

// The first frame is already in the user's language.
await initLanguage();

createRoot(root).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { removeLegacyKeys } from './account';
import { App } from './App';
import { startDragRegions } from './bridge';
import './styles.css';

const root = document.getElementById('root');
if (!root) throw new Error('index.html has no #root element');

// Sessions of older versions are never read again; they go before anything else runs.
removeLegacyKeys();
startDragRegions();

createRoot(root).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

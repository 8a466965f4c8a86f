import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import { startDragRegions } from './bridge';
import './styles.css';

const root = document.getElementById('root');
if (!root) throw new Error('index.html has no #root element');

startDragRegions();

createRoot(root).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

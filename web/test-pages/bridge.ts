// Hands the bridge to the Chromium tests: the page starts as the launcher's page does
// (backend chosen at load, drag regions watched), and the tests call the modules directly.
import { backend, inShell, startDragRegions } from '../src/bridge';
import { errorText } from '../src/records/errorText';

declare global {
  interface Window {
    bridgeUnderTest?: { inShell: boolean; backend: typeof backend; errorText: typeof errorText };
  }
}

startDragRegions();
window.bridgeUnderTest = { inShell, backend, errorText };

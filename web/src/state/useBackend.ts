import { createContext, useContext } from 'react';
import { backend as shellOrPreview, type Backend } from '../bridge';

/** The command bridge the root was given; the page's one way to the native side. */
export const BackendContext = createContext<Backend>(shellOrPreview);

// For screens that call the native side themselves: window buttons, an address to open,
// release notes, saving the settings, the folder picker.
export function useBackend(): Backend {
  return useContext(BackendContext);
}

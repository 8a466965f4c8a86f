import { DRAG_REGION } from '../records/dragRegion';
import type { ShellBridge } from './shell';

// Screens mark the elements that move the window with DRAG_REGION and do nothing else.

const ignore = () => {};

// One listener for the whole document. Only a press on a marked element itself counts, so
// buttons and texts inside a drag region keep their own behaviour. The second press of a
// double click toggles maximise instead of dragging: the first press hands the pointer to
// the window manager, so its release, and with it a dblclick event, may never reach the
// page, while the second press still carries the click count.
export function watchDragRegions(ipc: ShellBridge | undefined, root: Document = document): () => void {
  if (!ipc) return ignore;
  const onPress = (event: MouseEvent) => {
    if (event.button !== 0) return;
    const target = event.target;
    if (!(target instanceof Element) || !target.hasAttribute(DRAG_REGION)) return;
    const operation = event.detail === 2 ? 'window:internal_toggle_maximize' : 'window:start_dragging';
    ipc.invoke(operation).catch(ignore);
  };
  root.addEventListener('mousedown', onPress);
  return () => root.removeEventListener('mousedown', onPress);
}

// The attribute that marks an element which moves the window: screens set it, and the
// shell's side of the page acts on a press on such an element.
export const DRAG_REGION = 'data-drag-region';

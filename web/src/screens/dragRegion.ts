import { DRAG_REGION } from '../records/dragRegion';

// Spread on an element that moves the window when pressed; its children do not.
export const dragRegion = { [DRAG_REGION]: '' };

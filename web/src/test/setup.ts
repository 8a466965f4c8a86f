import { installCanvasShim } from './canvasShim';
import { installDialogShim } from './dialogShim';
import { installMatchMediaShim } from './matchMediaShim';
import { requireWholeFakeClock } from './wholeFakeClock';

// Lets React's act() know it runs under a test, for every component test.
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// What jsdom lacks and the page uses: media queries, a 2D canvas and modal dialogs.
installMatchMediaShim();
installCanvasShim();
installDialogShim();

// A test on the fake clock gets every clock, and cannot leave the time readers real.
requireWholeFakeClock();

// Every route module of the studio. A module exports `routes` and, when it keeps state that
// tests must start from scratch, `reset()`.
import * as control from './control.mjs';
import * as hello from './hello.mjs';
import * as hops from './hops.mjs';

export const modules = [control, hello, hops];

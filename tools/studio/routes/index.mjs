// Every route module of the studio. A module exports `routes` and, when it keeps state that
// tests must start from scratch, `reset()`.
import * as apiAccount from './api-account.mjs';
import * as apiCatalogue from './api-catalogue.mjs';
import * as control from './control.mjs';
import * as deviceSignIn from './device-sign-in.mjs';
import * as downloads from './downloads.mjs';
import * as gameFiles from './game-files.mjs';
import * as gameReleases from './game-releases.mjs';
import * as hello from './hello.mjs';
import * as hops from './hops.mjs';
import * as website from './website.mjs';

export const modules = [apiAccount, deviceSignIn, apiCatalogue, website, control, downloads, gameReleases, gameFiles, hello, hops];

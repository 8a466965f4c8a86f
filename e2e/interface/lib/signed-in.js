// A signed-in player's launcher as the built page's root meets it: a session stored as a
// sign-in on an earlier run left it, and fake-shell answers with the studio's two demo games,
// each installed one version behind, the settings naming the studio, and syncs that start
// and pause on request.
import { storeSession } from './page-storage.js';
import { control, PLAYER, signInAtStudio } from './studio-calls.js';

export const GAMES = [
  { id: 'moss-harbor', title: 'Moss Harbor', latestVersion: '1.1.0', sizeBytes: 1000 },
  { id: 'tidewright', title: 'Tidewright', latestVersion: '2.0.0', sizeBytes: 2000 },
];

// The installed list with these versions (game id → version).
export const installed = (versions) =>
  GAMES.map((game) => ({
    gameId: game.id,
    title: game.title,
    version: versions[game.id],
    executable: `bin/${game.id}`,
    installPath: `/home/you/Games/${game.id}`,
    sizeBytes: game.sizeBytes,
    installedAt: 1_780_000_000,
  }));

export const OUTDATED = { 'moss-harbor': '1.0.0', tidewright: '1.9.0' };

export const settingsFor = (studio) => ({ serverUrl: studio.httpOrigin, installDir: '/home/you/Games', autoUpdate: true });

// `extra` replaces or adds answers by name.
export function signedInAnswers(studio, extra = {}) {
  return {
    get_settings: { value: settingsFor(studio) },
    get_installed: { value: installed(OUTDATED) },
    fetch_games: { value: GAMES },
    fetch_site_catalog: { value: '' },
    update_size: { value: { downloadBytes: 100 } },
    start_sync: { value: null },
    pause_sync: { value: null },
    ...extra,
  };
}

// Opens the root signed in at the stand-in studio with `versions` installed, past the splash.
// `prepare` sets the page up first (its clock, what it has stored); `answers` add to the usual.
export async function openSignedIn(page, open, studio, { versions, path = '/', answers = {}, prepare }) {
  await control(studio, '/__control/reset', {});
  await storedStudioSession(page, studio);
  await prepare();
  await open(path, { shell: { answers: signedInAnswers(studio, { get_installed: { value: installed(versions) }, ...answers }) } });
  await page.locator('.app main.content').waitFor();
  await page.locator('.splash').waitFor({ state: 'detached' });
}

// Signs the studio's player in at the studio and stores that session for the page; answers
// the session (`{token, user}`).
export async function storedStudioSession(page, studio) {
  const session = await signInAtStudio(studio, PLAYER);
  await storeSession(page, { serverUrl: studio.httpOrigin, ...session });
  return session;
}

// The preview's development server, and the sample games its simulated backend offers.
export const PREVIEW_SERVER = 'http://localhost:8080';
export const PREVIEW_GAMES = ['glasswing', 'hollow-keep', 'paper-comets', 'driftlight', 'tinker-tide'];

// For preview mode: resets the studio, has it tell that the player owns the preview's games
// rather than its own demo games, and stores his session for the preview's server.
export async function storedPreviewSession(page, studio) {
  await control(studio, '/__control/reset', {});
  await control(studio, '/__control/fault', {
    path: '/api/me/games', kind: 'status', status: 200, times: 100,
    headers: { 'content-type': 'application/json' }, body: JSON.stringify({ admin: false, owned: PREVIEW_GAMES }),
  });
  const session = await signInAtStudio(studio, PLAYER);
  await storeSession(page, { serverUrl: PREVIEW_SERVER, ...session });
  return session;
}

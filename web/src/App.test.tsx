import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { saveSession } from './account';
import { App } from './App';
import { readAccountUser } from './records/readAccountUser';
import type { Game, InstalledGame, Library, Settings, SyncProgress } from './records/types';
import type { GamePageProps, LibraryViewProps, NavRailProps, ProfilePageProps, SignInGateProps, StoreHomeProps } from './screens';
import type { View } from './state/useNavigation';
import { deferred } from './test/deferred';
import { fakeBackend, type FakeBackend } from './test/fakeBackend';
import { fakeFetch, type FakeAnswer } from './test/fakeFetch';
import { render } from './test/render';
import { resetPage } from './test/resetPage';
import { standInProps } from './test/StandIn';
import { testGame, testInstalled, testReport as report } from './test/testRecords';

// The root's rows are judged apart from the screens: every screen is its stand-in here, but
// for the store's and the settings' own states, which the rows read.
vi.mock('./screens', async () => (await import('./test/StandIn')).rootScreens());
vi.mock('./screens/store/StoreHome', async () => ({ StoreHome: (await import('./test/StandIn')).standInScreens.StoreHome }));
// Out of season whatever the day of the run: the season is decided from the real calendar as
// the script loads, and in season the snow would draw on every frame of the fake clock.
vi.mock('./art/season', async (original) => (await import('./test/seasonSwitch')).switchedSeason(original));

const A = 'https://api.test';
const B = 'https://other.test';
const player = readAccountUser({ id: 'u1', username: 'player' })!;
const settingsOf = (more: Partial<Settings> = {}): Settings => ({ serverUrl: A, installDir: '/games', autoUpdate: false, ...more });

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(1_800_000_000_000);
  standInProps.clear();
});

afterEach(resetPage);

function storeSession(serverUrl = A, token = 'tok') {
  saveSession({ serverUrl, token, user: player }, true);
}

// A sign-in on the gate at the settings' server: the account client stores the session, then
// the gate hands on the user.
function signInOn(gate: SignInGateProps) {
  act(() => {
    storeSession();
    gate.onSignedIn(player);
  });
}

const serverDefaults: Record<string, FakeAnswer | FakeAnswer[]> = {
  '/api/auth/me': { status: 200, body: { user: { id: 'u1', username: 'player' } } },
  '/api/me/games': { status: 200, body: { admin: false, owned: [] } },
  '/api/auth/providers': { status: 200, body: { providers: [], siteUrl: 'https://site.test/shop' } },
};

interface Started {
  backend: FakeBackend;
  server: ReturnType<typeof fakeFetch>;
  // The screens on show, in document order.
  screens(): string[];
  appClass(): string;
  toast(): string;
  props<T>(screen: string): T;
  library(): Library;
  text(): string;
}

interface Setup {
  settings?: Partial<Settings>;
  signedIn?: boolean;
  installed?: InstalledGame[];
  games?: Game[] | (() => Promise<unknown[]>);
  server?: Record<string, FakeAnswer | FakeAnswer[]>;
  answers?: Parameters<typeof fakeBackend>[1];
  // The ownership requests reach the server only once this settles.
  ownershipHeld?: Promise<void>;
}

async function start(setup: Setup = {}): Promise<Started> {
  if (setup.signedIn !== false) storeSession();
  const server = fakeFetch({ ...serverDefaults, ...setup.server });
  const held = setup.ownershipHeld;
  if (held) {
    const scripted = globalThis.fetch;
    vi.stubGlobal('fetch', async (input: string, init?: RequestInit) => {
      if (new URL(input).pathname === '/api/me/games') await held;
      return scripted(input, init);
    });
  }
  const games = setup.games;
  const backend = fakeBackend(settingsOf(setup.settings), {
    getInstalled: async () => setup.installed ?? [],
    fetchGames: typeof games === 'function' ? games : async () => games ?? [],
    ...setup.answers,
  });
  const view = render(<App backend={backend} />);
  await settle();
  const app = () => view.container.querySelector('.app');
  return {
    backend,
    server,
    screens: () => [...view.container.querySelectorAll('[data-screen]')].map((el) => el.getAttribute('data-screen')!),
    appClass: () => app()?.className ?? '',
    toast: () => view.container.querySelector('.toast')?.textContent ?? '',
    props: <T,>(screen: string) => standInProps.get(screen) as T,
    library: () => (standInProps.get('StoreHome') as StoreHomeProps | undefined)?.library ?? libraryOf(),
    text: () => view.container.textContent ?? '',
  };
}

// The library as the last page that got it saw it.
function libraryOf(): Library {
  for (const name of ['LibraryView', 'GamePage', 'DownloadsPage', 'ProfilePage']) {
    const props = standInProps.get(name) as { library?: Library } | undefined;
    if (props?.library) return props.library;
  }
  throw new Error('no page holds the library');
}

const siteEntry = (id: string, title: string, status: string) =>
  `  {\n    id: "${id}",\n    title: "${title}",\n    status: "${status}",\n  },`;
const siteSource = (...entries: string[]) => `const GAMES = [\n${entries.join('\n')}\n];\n`;

const settle = () => act(async () => {});
const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const focusWindow = () => act(() => void window.dispatchEvent(new Event('focus')));
const count = (log: string[], entry: string) => log.filter((line) => line === entry).length;

describe('the screen', () => {
  it.each([
    {
      why: 'while the settings load, only the splash, which ends by itself',
      setup: { answers: { getSettings: () => new Promise<Settings>(() => {}) } },
      appClass: 'app',
      screens: [],
    },
    {
      why: 'a failed settings load shows its reason below a title bar that moves and closes the window',
      setup: { answers: { getSettings: () => Promise.reject('Settings file is damaged') } },
      appClass: 'app',
      screens: ['TitleBar'],
      text: 'Settings file is damaged',
    },
    { why: 'nobody signed in: the gate', setup: { signedIn: false }, appClass: 'app gate-app', screens: ['TitleBar', 'SignInGate'] },
    {
      why: 'signed in: rail, title bar, store and dock',
      setup: { games: [testGame('a')] },
      appClass: 'app',
      screens: ['NavRail', 'TitleBar', 'StoreHome', 'DownloadDock'],
    },
  ])('$why', async ({ setup, appClass, screens, text }) => {
    const page = await start(setup as Setup);
    expect([page.appClass(), page.screens()]).toEqual([appClass, screens]);
    if (text) expect(page.text()).toContain(text);
  });

  it('asks for the settings again from the failure screen and goes on from there', async () => {
    let attempts = 0;
    const page = await start({
      answers: { getSettings: () => (++attempts === 1 ? Promise.reject('Settings file is damaged') : Promise.resolve(settingsOf())) },
    });
    const retry = [...document.querySelectorAll('.settings-failed[role="alert"] button')] as HTMLButtonElement[];
    expect(retry.map((b) => b.textContent)).toEqual(['Try again']);
    act(() => retry[0]!.click());
    await settle();
    expect(page.screens()).toEqual(['NavRail', 'TitleBar', 'DownloadDock']);
    expect(page.text()).not.toContain('Settings file is damaged');
  });

  it('starts in the order: settings, installed list, catalogue, then the progress subscription', async () => {
    const page = await start();
    expect(page.backend.log.slice(0, 4)).toEqual(['get_settings', 'get_installed', 'fetch_games', 'listen sync-progress']);
  });

  it('shows the offline store with the reason; its retry shows the loading line, then the store', async () => {
    const later = deferred<unknown[]>();
    const answers = [() => Promise.reject('Cannot reach api.test'), () => later.promise];
    const page = await start({ games: () => answers.shift()!() });
    expect(page.text()).toContain('Cannot reach api.test. Check your internet connection and try again.');
    expect(page.props<{ online: boolean }>('NavRail').online).toBe(false);

    act(() => (document.querySelector('.store-state button') as HTMLButtonElement).click());
    await settle();
    expect(page.text()).toContain('Loading the store…');
    await act(async () => later.resolve([testGame('a')]));
    expect(page.screens()).toContain('StoreHome');
    expect(page.props<{ online: boolean }>('NavRail').online).toBe(true);
  });

  it('opens a game only the website knows on its store page', async () => {
    const site = siteSource(siteEntry('a', 'Alpha', 'soon'), siteEntry('soon', 'Soon', 'soon'));
    const page = await start({ games: [testGame('a')], answers: { fetchSiteCatalog: async () => site } });
    expect(page.library().upcoming.map((g) => g.id)).toEqual(['soon']);
    act(() => page.props<StoreHomeProps>('StoreHome').actions.open('soon'));
    expect(page.props<GamePageProps>('GamePage').game.title).toBe('Soon');
  });
});

describe('the catalogue', () => {
  const v = (id: string, latestVersion: string, title = `Game ${id}`) => testGame(id, { latestVersion, title });

  it.each([
    {
      why: 'one installed game with a new version',
      first: [v('a', '1.0.0', 'Alpha'), v('b', '1.0.0')],
      second: [v('a', '1.1.0', 'Alpha'), v('b', '1.0.0')],
      autoUpdate: false,
      toast: 'Alpha 1.1.0 is available. Update it from your Library.',
    },
    {
      why: 'the same with automatic updates on',
      first: [v('a', '1.0.0', 'Alpha')],
      second: [v('a', '1.1.0', 'Alpha')],
      autoUpdate: true,
      toast: 'Alpha 1.1.0 is out. Updating now.',
    },
    {
      why: 'two installed games with new versions',
      first: [v('a', '1.0.0'), v('b', '1.0.0')],
      second: [v('a', '1.1.0'), v('b', '2.0.0')],
      autoUpdate: false,
      toast: '2 updates are available in your Library.',
    },
    {
      why: 'a game new to the list, and a changed game not installed, count for nothing',
      first: [v('a', '1.0.0'), v('c', '1.0.0')],
      second: [v('a', '1.0.0'), v('b', '2.0.0'), v('c', '2.0.0')],
      autoUpdate: false,
      toast: '',
    },
    {
      why: 'a game the last list gave no version counts for nothing',
      first: [v('a', '')],
      second: [v('a', '1.0.0')],
      autoUpdate: false,
      toast: '',
    },
  ])('toasts $why, never on the first load', async ({ first, second, autoUpdate, toast }) => {
    const lists = [first, second];
    const installed = [testInstalled('a', '1.0.0'), testInstalled('b', '1.0.0')];
    const page = await start({ settings: { autoUpdate }, installed, games: async () => lists.shift() ?? second });
    expect(page.toast()).toBe('');
    await advance(180_000);
    expect(page.toast()).toBe(toast);
  });

  it.each([
    { at: 29_999, loads: 1, why: 'a focus before 30 s loads nothing' },
    { at: 30_000, loads: 2, why: 'a focus at 30 s loads silently' },
  ])('$why', async ({ at, loads }) => {
    const page = await start({ games: [testGame('a')] });
    await advance(at);
    focusWindow();
    await settle();
    expect(count(page.backend.log, 'fetch_games')).toBe(loads);
    // The focus load restarted the clock; an immediate second focus loads nothing more.
    focusWindow();
    await settle();
    expect(count(page.backend.log, 'fetch_games')).toBe(loads);
  });

  it('a silent load that fails leaves the games and the state as they were', async () => {
    const lists = [async () => [testGame('a')], () => Promise.reject('Cannot reach api.test')];
    const page = await start({ games: () => lists.shift()!() });
    await advance(180_000);
    expect(count(page.backend.log, 'fetch_games')).toBe(2);
    expect(page.library().games.map((g) => g.id)).toEqual(['a']);
    expect(page.props<{ online: boolean }>('NavRail').online).toBe(true);
  });

  it('an older answer arriving after a newer one is dropped', async () => {
    const slow = deferred<unknown[]>();
    const lists: Promise<unknown[]>[] = [slow.promise, Promise.resolve([v('a', '2.0.0')])];
    const page = await start({ installed: [testInstalled('a', '1.0.0')], games: () => lists.shift()! });
    await advance(180_000);
    expect(page.library().games.map((g) => g.latestVersion)).toEqual(['2.0.0']);
    await act(async () => slow.resolve([v('a', '1.0.0')]));
    expect(page.library().games.map((g) => g.latestVersion)).toEqual(['2.0.0']);
    expect(page.toast()).toBe('');
  });

  it('keeps the installed list in the order the native side gave it', async () => {
    const page = await start({ games: [testGame('a')], installed: [testInstalled('b'), testInstalled('2048')] });
    expect([...page.library().installed.keys()]).toEqual(['b', '2048']);
  });

  it('marks a server game the website has not released as upcoming only for a known non-owner without it', async () => {
    const site = siteSource(siteEntry('a', 'Alpha', 'soon'), siteEntry('b', 'Beta', 'soon'), siteEntry('c', 'Gamma', 'soon'));
    const page = await start({
      games: [testGame('a'), testGame('b'), testGame('c'), testGame('d')],
      installed: [testInstalled('c')],
      server: { '/api/me/games': { status: 200, body: { admin: false, owned: ['b'] } } },
      answers: { fetchSiteCatalog: async (siteUrl) => (siteUrl === 'https://site.test/shop' ? site : '') },
    });
    expect(page.library().games.map((g) => `${g.id}:${g.upcoming ?? '-'}`)).toEqual(['a:Coming soon', 'b:-', 'c:-', 'd:-']);
  });
});

describe('progress reports', () => {
  const installedOutcome = { kind: 'installed' as const, version: '1.0.3', changed: 3, bytes: 10 };

  it('titles the completion of a game nobody lists with its id, and toasts it after the installed list reloads', async () => {
    const page = await start({ games: [testGame('a')] });
    const loadsBefore = count(page.backend.log, 'get_installed');
    act(() => page.backend.emit(report('zz', 'done', { outcome: installedOutcome })));
    await settle();
    expect(page.library().completed.map((c) => c.message)).toEqual(['zz is installed. Ready to play.']);
    expect(count(page.backend.log, 'get_installed')).toBe(loadsBefore + 1);
    expect(page.toast()).toBe('zz is installed. Ready to play.');
  });

  it('keeps twelve completions, newest first, one per game', async () => {
    const page = await start({ games: [testGame('a')] });
    for (let i = 1; i <= 13; i += 1) {
      act(() => page.backend.emit(report(`g${i}`, 'done', { outcome: installedOutcome })));
      await advance(10);
    }
    act(() => page.backend.emit(report('g5', 'done', { outcome: installedOutcome })));
    await settle();
    const ids = page.library().completed.map((c) => c.gameId);
    expect(ids).toEqual(['g5', 'g13', 'g12', 'g11', 'g10', 'g9', 'g8', 'g7', 'g6', 'g4', 'g3', 'g2']);
  });

  it('removes the entry on "cancelled", whatever it was', async () => {
    const page = await start({ games: [testGame('a'), testGame('b')] });
    act(() => page.props<StoreHomeProps>('StoreHome').actions.install(testGame('a')));
    act(() => page.props<StoreHomeProps>('StoreHome').actions.install(testGame('b')));
    await settle();
    expect([...page.library().progress.values()].map((e) => `${e.gameId} ${e.phase}`)).toEqual(['a preparing', 'b queued']);
    act(() => page.backend.emit(report('b', 'cancelled')));
    act(() => page.backend.emit(report('a', 'cancelled')));
    expect(page.library().progress.size).toBe(0);
  });

  it('keeps a "not_owned" failure, says so and asks what the account owns again', async () => {
    const page = await start({ games: [testGame('a')] });
    const asked = () => page.server.paths().filter((p) => p === '/api/me/games').length;
    const before = asked();
    act(() => page.backend.emit(report('a', 'error', { code: 'not_owned', message: 'Forbidden' })));
    await settle();
    expect(page.library().progress.get('a')?.phase).toBe('error');
    expect(page.toast()).toBe("You don't own this game yet. Buy it on the Quillmarsh website to download it.");
    expect(asked()).toBe(before + 1);
  });

  it('on "signed_out" brings the gate with its notice and keeps the failed entry for the next sign-in', async () => {
    const page = await start({ games: [testGame('a')] });
    act(() => page.backend.emit(report('a', 'error', { code: 'signed_out' })));
    await settle();
    expect(page.appClass()).toBe('app gate-app');
    const gate = page.props<SignInGateProps>('SignInGate');
    expect(gate.notice).toBe('Your session ended. Sign in again to continue downloading.');
    expect(localStorage.getItem('qvx.session.v2')).toBeNull();
    expect(page.server.paths()).toContain('/api/auth/logout');

    signInOn(gate);
    await settle();
    expect(page.appClass()).toBe('app');
    expect(page.library().progress.get('a')?.phase).toBe('error');
  });

  it('samples the speed of the first active download each second, starting again for another game', async () => {
    const page = await start({ games: [testGame('a'), testGame('b')] });
    const speeds = () => page.library().speedHistory;
    act(() => page.backend.emit(report('a', 'downloading', { speedBps: 100 })));
    await advance(1_000);
    act(() => page.backend.emit(report('a', 'downloading', { speedBps: 200 })));
    await advance(1_000);
    expect(speeds()).toEqual([100, 200]);
    act(() => page.backend.emit(report('a', 'paused')));
    await advance(1_000);
    expect(speeds()).toEqual([100, 200]);
    act(() => page.backend.emit(report('b', 'downloading', { speedBps: 300 })));
    await advance(1_000);
    expect(speeds()).toEqual([300]);
  });
});

describe('the session', () => {
  it.each([
    {
      why: 'a stored user whose check cannot reach the server reaches the application',
      me: { network: true } as FakeAnswer,
      appClass: 'app',
      notice: undefined,
    },
    {
      why: 'a check the server answers 401 ends the session with a notice',
      me: { status: 401, body: { error: { code: 'unauthenticated', message: 'Sign in first' } } },
      appClass: 'app gate-app',
      notice: 'Your session ended. Please sign in again.',
    },
  ])('$why', async ({ me, appClass, notice }) => {
    const page = await start({ server: { '/api/auth/me': me } });
    expect(page.appClass()).toBe(appClass);
    if (notice) expect(page.props<SignInGateProps>('SignInGate').notice).toBe(notice);
  });

  it('ignores a session check answered after the server address changed', async () => {
    storeSession(A);
    const checks = new Map<string, ReturnType<typeof deferred<Response>>>();
    vi.stubGlobal('fetch', (url: string) => {
      const answer = deferred<Response>();
      checks.set(new URL(url).origin + new URL(url).pathname, answer);
      return answer.promise;
    });
    const backend = fakeBackend(settingsOf());
    render(<App backend={backend} />);
    await settle();
    expect(standInProps.has('NavRail')).toBe(true);
    // The settings page saves an address with no stored session; the old address's check
    // then answers with its user, who must not be signed in on the new one.
    const rail = standInProps.get('NavRail') as { nav: { onChange(view: string): void } };
    act(() => rail.nav.onChange('settings'));
    act(() => (standInProps.get('SettingsPage') as { onSaved(s: Settings): void }).onSaved(settingsOf({ serverUrl: B })));
    await settle();
    expect(document.querySelector('.gate-app')).not.toBeNull();
    const user = JSON.stringify({ user: { id: 'u1', username: 'player' } });
    await act(async () => checks.get(`${A}/api/auth/me`)!.resolve(new Response(user, { status: 200 })));
    expect(document.querySelector('.gate-app')).not.toBeNull();
  });

  it.each([
    { why: 'a 401 makes ownership unknown', second: { status: 401, body: {} }, owned: null },
    { why: 'a 503 keeps what was known', second: { status: 503, body: {} }, owned: ['a'] },
  ])('ownership: $why', async ({ second, owned }) => {
    const page = await start({
      games: [testGame('a')],
      server: { '/api/me/games': [{ status: 200, body: { admin: false, owned: ['a'] } }, second] },
    });
    expect(page.library().owned && [...page.library().owned!.keys()]).toEqual(['a']);
    await advance(180_000);
    const known = page.library().owned;
    expect(known && [...known.keys()]).toEqual(owned);
  });
});

describe('the counts and the dock', () => {
  const rail = (page: Started) => page.props<NavRailProps>('NavRail');

  it.each([
    { why: 'a download counts; the game queued behind it, a pause and a failure do not', reports: ['a downloading', 'b paused', 'c error'], queue: true, count: 1 },
    { why: 'preparing and installing count; the game queued behind them does not', reports: ['a preparing', 'b installing'], queue: true, count: 2 },
    { why: 'a pause and a failure alone count for nothing', reports: ['a paused', 'b error'], queue: false, count: 0 },
  ])('active downloads: $why', async ({ reports, queue, count }) => {
    const page = await start({ games: ['a', 'b', 'c', 'q'].map((id) => testGame(id)) });
    for (const line of reports) {
      const [id, phase] = line.split(' ') as [string, SyncProgress['phase']];
      act(() => page.backend.emit(report(id, phase)));
    }
    if (queue) act(() => page.props<StoreHomeProps>('StoreHome').actions.install(testGame('q')));
    await settle();
    if (queue) expect(page.library().progress.get('q')?.phase).toBe('queued');
    expect(rail(page).nav.activeDownloads).toBe(count);
  });

  it('updates: installed games behind their server version, owned or not', async () => {
    const page = await start({
      games: [testGame('a', { latestVersion: '2.0.0' }), testGame('b', { latestVersion: '2.0.0' }), testGame('c', { latestVersion: '1.0.0' })],
      installed: [testInstalled('a', '1.0.0'), testInstalled('b', '1.0.0'), testInstalled('c', '1.0.0'), testInstalled('gone', '1.0.0')],
      server: { '/api/me/games': { status: 200, body: { admin: false, owned: ['a'] } } },
    });
    expect(page.library().owned && [...page.library().owned!.keys()]).toEqual(['a']);
    expect(rail(page).nav.updates).toBe(2);
  });

  it.each(['store', 'library', 'downloads', 'profile', 'settings'])('the dock in the %s view', async (view) => {
    const page = await start({ games: [testGame('a')] });
    act(() => rail(page).nav.onChange(view as View));
    expect(page.screens().includes('DownloadDock')).toBe(view !== 'downloads');
  });
});

describe('automatic updates and update sizes for a new sign-in', () => {
  const games = [testGame('a', { latestVersion: '2.0.0' }), testGame('b', { latestVersion: '2.0.0' })];
  const installed = [testInstalled('a', '1.0.0'), testInstalled('b', '1.0.0')];
  const asked = (page: Started) => page.backend.log.filter((l) => /^(start_sync|update_size) /.test(l)).sort();

  it.each([
    { why: 'a list without the games: none before it, none after', answer: { status: 200, body: { admin: false, owned: [] } }, after: [] },
    {
      why: 'a failure: unknown counts as owned again, so both start after it',
      answer: { status: 503, body: {} },
      after: ['start_sync a token=tok verify=false', 'update_size a token=tok', 'update_size b token=tok'],
    },
  ])('wait for the first ownership answer; $why', async ({ answer, after }) => {
    const held = deferred<void>();
    const page = await start({
      settings: { autoUpdate: true },
      games,
      installed,
      server: { '/api/me/games': answer },
      ownershipHeld: held.promise,
    });
    expect(page.library().games.map((g) => g.id)).toEqual(['a', 'b']);
    expect(asked(page)).toEqual([]);
    await act(async () => held.resolve());
    await settle();
    expect(asked(page)).toEqual(after);
  });
});

describe('the actions', () => {
  const actions = (page: Started) => page.props<StoreHomeProps>('StoreHome').actions;

  it('stay the same record while downloads progress, so pages keep what they built on them', async () => {
    const page = await start({ games: [testGame('a')] });
    const before = actions(page);
    act(() => before.install(testGame('a')));
    act(() => page.backend.emit(report('a', 'downloading', { doneBytes: 1, totalBytes: 2 })));
    await advance(1_000);
    expect(page.library().progress.get('a')?.phase).toBe('downloading');
    expect(actions(page)).toBe(before);
  });

  it('uninstalls, reloads the installed list, then says so; a failure is toasted', async () => {
    let refuse = false;
    const page = await start({
      games: [testGame('a', { title: 'Alpha' })],
      answers: { uninstall: () => (refuse ? Promise.reject('The game is running') : Promise.resolve(null)) },
    });
    act(() => actions(page).uninstall(testGame('a', { title: 'Alpha' })));
    await settle();
    expect(page.backend.log.slice(-2)).toEqual(['uninstall a', 'get_installed']);
    expect(page.toast()).toBe('Alpha was uninstalled.');
    refuse = true;
    act(() => actions(page).uninstall(testGame('a')));
    await settle();
    expect(page.toast()).toBe('The game is running');
  });

  it.each([
    { why: "the settings server's token goes with a launch", stored: A, storedToken: 'tok', token: 'tok' },
    // Signed in means a session stored for the settings' server, so the other one is gone.
    { why: "another server's token never does", stored: B, storedToken: 'b-tok', token: 'tok' },
  ])('$why', async ({ stored, storedToken, token }) => {
    storeSession(stored, storedToken);
    const page = await start({ signedIn: false, games: [testGame('a')] });
    if (page.appClass() === 'app gate-app') signInOn(page.props<SignInGateProps>('SignInGate'));
    await settle();
    act(() => actions(page).launch(testGame('a')));
    await settle();
    expect(page.backend.log.filter((l) => l.startsWith('launch'))).toEqual([`launch a token=${token}`]);
  });

  it('opens website pages under the address the server names, path included', async () => {
    const page = await start({ games: [testGame('a b')] });
    act(() => actions(page).buy(testGame('a b')));
    act(() => page.props<{ nav: { onChange(view: string): void } }>('NavRail').nav.onChange('profile'));
    act(() => page.props<ProfilePageProps>('ProfilePage').onManage());
    act(() => page.props<ProfilePageProps>('ProfilePage').onWebsiteGames());
    await settle();
    expect(page.backend.log.filter((l) => l.startsWith('open_url'))).toEqual([
      'open_url https://site.test/shop/checkout.html?game=a%20b',
      'open_url https://site.test/shop/account.html',
      'open_url https://site.test/shop/pc-games.html',
    ]);
  });

  it('opens a game inside the store from the store and in the library elsewhere', async () => {
    const page = await start({ games: [testGame('a'), testGame('b')] });
    act(() => actions(page).open('a'));
    expect(page.screens()).toContain('GamePage');
    act(() => page.props<GamePageProps>('GamePage').onLibrary());
    expect(page.props<LibraryViewProps>('LibraryView').selectedId).toBe('a');
    act(() => page.props<LibraryViewProps>('LibraryView').actions.open('b'));
    expect(page.props<LibraryViewProps>('LibraryView').selectedId).toBe('b');
    expect(page.screens()).not.toContain('GamePage');
  });
});

describe('the install overlay and the cancel dialog', () => {
  interface Overlay {
    focus: { gameId: string; kind: string; fromVersion?: string };
    doneMessage?: string;
    onResume(): void;
    onCancel(): void;
  }
  const overlay = (page: Started) => (page.screens().includes('InstallScreen') ? page.props<Overlay>('InstallScreen') : null);

  it('follows an update to its completion text and closes once a start is refused', async () => {
    let refuse = false;
    const page = await start({
      games: [testGame('a', { latestVersion: '2.0.0', title: 'Alpha' })],
      installed: [testInstalled('a', '1.0.0')],
      answers: { startSync: () => (refuse ? Promise.reject('Alpha is already syncing') : Promise.resolve(null)) },
    });
    act(() => page.props<StoreHomeProps>('StoreHome').actions.install(testGame('a', { latestVersion: '2.0.0' })));
    await settle();
    expect(overlay(page)?.focus).toMatchObject({ gameId: 'a', kind: 'update', fromVersion: '1.0.0' });
    act(() => page.backend.emit(report('a', 'done', { outcome: { kind: 'installed', version: '2.0.0', changed: 1, bytes: 1 } })));
    await settle();
    expect(overlay(page)?.doneMessage).toBe('Alpha is installed. Ready to play.');

    refuse = true;
    await advance(1_000);
    act(() => page.props<StoreHomeProps>('StoreHome').actions.install(testGame('a')));
    await settle();
    expect(page.toast()).toBe('Alpha is already syncing');
    expect(overlay(page)).toBeNull();
  });

  it('takes no completion made before it opened as its "done" message', async () => {
    const page = await start({ games: [testGame('a', { title: 'Alpha' })] });
    act(() => page.backend.emit(report('a', 'done', { outcome: { kind: 'installed', version: '1.0.3', changed: 1, bytes: 1 } })));
    await settle();
    expect(page.library().completed.map((c) => c.gameId)).toEqual(['a']);
    await advance(1_000);
    act(() => page.props<StoreHomeProps>('StoreHome').actions.repair(testGame('a')));
    await settle();
    expect(overlay(page)?.focus).toMatchObject({ gameId: 'a', kind: 'repair' });
    expect(overlay(page)?.doneMessage).toBeUndefined();
  });

  it('resumes a paused repair from the overlay as a repair', async () => {
    const page = await start({ games: [testGame('a')], installed: [testInstalled('a')] });
    act(() => page.props<StoreHomeProps>('StoreHome').actions.repair(testGame('a')));
    await settle();
    act(() => page.backend.emit(report('a', 'paused', { doneBytes: 5, totalBytes: 9 })));
    act(() => overlay(page)!.onResume());
    await settle();
    expect(page.backend.log.filter((l) => l.startsWith('start_sync'))).toEqual([
      'start_sync a token=tok verify=true',
      'start_sync a token=tok verify=true',
    ]);
  });

  it('opens the cancel dialog, which closes by itself once the sync is installing', async () => {
    const page = await start({ games: [testGame('a')] });
    act(() => page.props<StoreHomeProps>('StoreHome').actions.install(testGame('a')));
    await settle();
    act(() => overlay(page)!.onCancel());
    expect(page.screens()).toContain('CancelDialog');
    act(() => page.backend.emit(report('a', 'installing')));
    await settle();
    expect(page.screens()).not.toContain('CancelDialog');
  });
});

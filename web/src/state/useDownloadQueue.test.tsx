import { act, StrictMode, useMemo, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { saveSession } from '../account';
import type { Game, InstalledGame, ProgressEntry, SyncProgress } from '../records/types';
import { deferred, type Deferred } from '../test/deferred';
import { cleanup, render } from '../test/render';
import { testEntry, testGame, testInstalled, testReport as report } from '../test/testRecords';
import { applyProgress } from './progressEvents';
import type { ProgressMap } from './queueRules';
import { useDownloadQueue, type DownloadQueue, type QueueBackend } from './useDownloadQueue';
import type { LauncherUpdatePhase } from './useLauncherUpdater';
import { useOverlay, type Overlay } from './useOverlay';
import { progressOperations } from './useProgress';
import type { UpdateSizeInputs } from './useUpdateSizes';
import { useUpdateSizes } from './useUpdateSizes';

const NOW = 1_800_000_000_000;
const server = 'https://api.example.com';

interface Context {
  serverUrl: string;
  autoUpdate: boolean;
  signedIn: boolean;
  catalogueReady: boolean;
  installedLoaded: boolean;
  games: Game[];
  installed: Map<string, InstalledGame>;
  owned: Map<string, true> | null;
  ownershipAnswered: boolean;
  launcherPhase: LauncherUpdatePhase;
}

const defaults: Context = {
  serverUrl: server,
  autoUpdate: false,
  signedIn: true,
  catalogueReady: true,
  installedLoaded: true,
  games: [],
  installed: new Map(),
  owned: null,
  ownershipAnswered: true,
  launcherPhase: 'idle',
};

interface Harness {
  queue: DownloadQueue;
  overlay: Overlay;
  updateSizes: ReadonlyMap<string, number>;
  progress: ProgressMap;
  set(context: Partial<Context>): void;
  emit(report: SyncProgress): void;
  // Pending update_size answers, oldest request first.
  sizes: Deferred<unknown>[];
  // What was sent, toasted or asked of the launcher updater, in order.
  sent: string[];
}

// A fake bridge: starts answer at once unless refused; update sizes wait for the test.
function mount(before: ProgressEntry[], context: Partial<Context>, refusals: Record<string, string> = {}, strict = false) {
  const sent: string[] = [];
  const sizes: Deferred<unknown>[] = [];
  const backend: QueueBackend & UpdateSizeInputs['backend'] = {
    async startSync(gameId, title, { token, verify }) {
      sent.push(`start_sync ${gameId} (${title}) verify=${verify} token=${token}`);
      if (refusals[gameId]) throw refusals[gameId];
      return null;
    },
    async pauseSync(gameId) {
      sent.push(`pause_sync ${gameId}`);
      throw 'pause answers are not looked at';
    },
    async cancelSync(gameId) {
      sent.push(`cancel_sync ${gameId}`);
      if (refusals[gameId]) throw refusals[gameId];
      return null;
    },
    updateSize(gameId, token) {
      sent.push(`update_size ${gameId} token=${token}`);
      const answer = deferred<unknown>();
      sizes.push(answer);
      return answer.promise;
    },
  };
  const h = { sent, sizes } as Harness;
  function Probe() {
    const [ctx, setCtx] = useState<Context>({ ...defaults, ...context });
    const [progress, setProgress] = useState<ProgressMap>(() => new Map(before.map((e) => [e.gameId, e])));
    const operations = useMemo(() => progressOperations(setProgress), []);
    const overlay = useOverlay(progress, []);
    h.queue = useDownloadQueue({ ...ctx, backend, progress, operations, overlay, toast: (text) => sent.push(`toast ${text}`) });
    h.overlay = overlay;
    h.updateSizes = useUpdateSizes({ ...ctx, backend });
    h.progress = progress;
    h.set = (next) => setCtx((old) => ({ ...old, ...next }));
    h.emit = (report) => setProgress((prev) => applyProgress(prev, report));
    return null;
  }
  render(strict ? <StrictMode><Probe /></StrictMode> : <Probe />);
  return h;
}

const flush = () => act(async () => {});

function summary(entry: ProgressEntry): string {
  let text = `${entry.gameId} ${entry.phase}`;
  if (entry.totalBytes > 0) text += ` ${entry.doneBytes}/${entry.totalBytes}`;
  if (entry.verify !== undefined) text += ` verify=${entry.verify}`;
  if (entry.queuedAt !== undefined) text += ` @${entry.queuedAt === NOW ? 'now' : entry.queuedAt}`;
  return text;
}

const queued = (gameId: string, queuedAt: number, more: Partial<ProgressEntry> = {}) =>
  testEntry('queued', { gameId, queuedAt, verify: false, ...more });
const phase = (gameId: string, p: ProgressEntry['phase'], more: Partial<ProgressEntry> = {}) =>
  testEntry(p, { gameId, ...more });

const a = testGame('a', { title: 'Alpha' });
const b = testGame('b', { title: 'Beta' });
const installedMap = (...records: InstalledGame[]) => new Map(records.map((r) => [r.gameId, r]));

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
  localStorage.clear();
  sessionStorage.clear();
  saveSession(
    {
      serverUrl: server,
      token: 'tok',
      user: {
        id: 'u1',
        username: 'you',
        displayName: 'You',
        email: 'you@example.com',
        emailVerified: true,
        avatarUrl: '',
        hasPassword: true,
        createdAt: 0,
        identities: [],
      },
    },
    true,
  );
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

interface Row {
  why: string;
  before: ProgressEntry[];
  context?: Partial<Context>;
  refusals?: Record<string, string>;
  steps: ((h: Harness) => void)[];
  after: string[];
  sent: string[];
  overlay?: string;
  sizes?: [string, number][];
}

const startA = 'start_sync a (Alpha) verify=false token=tok';
const startB = 'start_sync b (Beta) verify=false token=tok';
const busyX = phase('x', 'downloading', { doneBytes: 5, totalBytes: 10 });
const withA = { games: [a, b] };

const rows: Row[] = [
  {
    why: 'enqueuing a queued game keeps its time and verify',
    before: [busyX, queued('a', 7, { verify: true })],
    context: withA,
    steps: [(h) => h.queue.enqueue(a, false)],
    after: ['x downloading 5/10', 'a queued verify=true @7'],
    sent: [],
  },
  {
    why: 'install of an active game changes nothing but still follows it with the overlay',
    before: [phase('a', 'downloading', { doneBytes: 1, totalBytes: 9 })],
    context: withA,
    steps: [(h) => h.queue.install(a)],
    after: ['a downloading 1/9'],
    sent: [],
    overlay: 'a install',
  },
  {
    why: 'a resumed paused game keeps its bytes on the queue entry',
    before: [busyX, phase('a', 'paused', { doneBytes: 40, totalBytes: 100 })],
    context: withA,
    steps: [(h) => h.queue.enqueue(a, false)],
    after: ['x downloading 5/10', 'a queued 40/100 verify=false @now'],
    sent: [],
  },
  {
    why: 'a resumed paused game keeps its bytes on the preparing entry',
    before: [phase('a', 'paused', { doneBytes: 40, totalBytes: 100 })],
    context: withA,
    steps: [(h) => h.queue.enqueue(a, false)],
    after: ['a preparing 40/100'],
    sent: [startA],
  },
  {
    why: 'games enqueued in one millisecond start in the order they got entries, numeric ids included',
    before: [],
    context: {
      games: [testGame('2048'), b],
      installed: installedMap(testInstalled('b', '1.0.1'), testInstalled('2048', '1.0.1')),
    },
    steps: [(h) => h.queue.updateAll()],
    after: ['b preparing', '2048 queued verify=false @now'],
    sent: ['update_size b token=tok', 'update_size 2048 token=tok', startB],
  },
  {
    why: 'nothing starts while an entry is active',
    before: [busyX, queued('a', 1)],
    context: withA,
    steps: [],
    after: ['x downloading 5/10', 'a queued verify=false @1'],
    sent: [],
  },
  {
    why: 'nothing starts signed out; signing in starts the oldest queued game',
    before: [queued('a', 5), queued('b', 2)],
    context: { ...withA, signedIn: false },
    steps: [(h) => h.set({ signedIn: true })],
    after: ['a queued verify=false @5', 'b preparing'],
    sent: [startB],
  },
  {
    why: 'a refused start removes its entry, toasts the refusal and starts the next game',
    before: [queued('a', 1), queued('b', 2)],
    context: withA,
    refusals: { a: 'Alpha is already syncing' },
    steps: [],
    after: ['b preparing'],
    sent: [startA, 'toast Alpha is already syncing', startB],
  },
  {
    why: 'the title falls back to the installed record, then to the id',
    before: [queued('c', 1)],
    context: { installed: installedMap(testInstalled('c')) },
    steps: [(h) => h.emit(report('c', 'error')), (h) => h.queue.enqueue(testGame('d'), false)],
    after: ['c error', 'd preparing'],
    sent: ['start_sync c (Installed c) verify=false token=tok', 'start_sync d (d) verify=false token=tok'],
  },
  {
    why: 'dequeue without bytes removes the entry',
    before: [busyX, queued('a', 1)],
    steps: [(h) => h.queue.dequeue('a')],
    after: ['x downloading 5/10'],
    sent: [],
  },
  {
    why: 'dequeue with bytes leaves a paused entry that keeps verify',
    before: [busyX, queued('a', 1, { doneBytes: 40, totalBytes: 100, verify: true })],
    steps: [(h) => h.queue.dequeue('a')],
    after: ['x downloading 5/10', 'a paused 40/100 verify=true'],
    sent: [],
  },
  {
    why: 'confirmed cancel of a queued game without bytes sends nothing',
    before: [busyX, queued('a', 1)],
    steps: [(h) => h.queue.cancel('a'), (h) => h.queue.confirmCancel('a')],
    after: ['x downloading 5/10'],
    sent: [],
  },
  {
    why: 'confirmed cancel of a queued game with bytes asks the native side; its event removes it',
    before: [busyX, queued('a', 1, { doneBytes: 4, totalBytes: 8 })],
    steps: [(h) => h.queue.confirmCancel('a'), (h) => h.emit(report('a', 'cancelled'))],
    after: ['x downloading 5/10'],
    sent: ['cancel_sync a'],
  },
  {
    why: 'confirmed cancel of a failed game asks the native side and closes its overlay',
    before: [busyX, phase('a', 'error', { doneBytes: 4, totalBytes: 8 })],
    context: withA,
    steps: [(h) => h.queue.repair(a), (h) => h.queue.dequeue('a'), (h) => h.queue.confirmCancel('a')],
    after: ['x downloading 5/10', 'a paused 4/8 verify=true'],
    sent: ['cancel_sync a'],
    overlay: 'none',
  },
  {
    why: 'a refused cancel is toasted and the entry stays',
    before: [phase('a', 'paused', { doneBytes: 4, totalBytes: 8 })],
    refusals: { a: 'No such game' },
    steps: [(h) => h.queue.confirmCancel('a')],
    after: ['a paused 4/8'],
    sent: ['cancel_sync a', 'toast No such game'],
  },
  {
    why: 'install of a game installed at another version is an update from that version',
    before: [busyX],
    context: { ...withA, installed: installedMap(testInstalled('a', '1.0.1')) },
    steps: [(h) => h.queue.install(a)],
    after: ['x downloading 5/10', 'a queued verify=false @now'],
    sent: ['update_size a token=tok'],
    overlay: 'a update from 1.0.1',
  },
  {
    why: 'install of a game not installed is an install without a version',
    before: [busyX],
    context: withA,
    steps: [(h) => h.queue.install(a)],
    after: ['x downloading 5/10', 'a queued verify=false @now'],
    sent: [],
    overlay: 'a install',
  },
  {
    why: 'a paused sync lets the runner start the next game; pause answers are ignored',
    before: [phase('a', 'downloading', { doneBytes: 1, totalBytes: 2 }), queued('b', 1)],
    context: withA,
    steps: [(h) => h.queue.pause('a'), (h) => h.emit(report('a', 'paused', { doneBytes: 1, totalBytes: 2 }))],
    after: ['a paused 1/2', 'b preparing'],
    sent: ['pause_sync a', startB],
  },
  {
    why: 'a failed sync keeps its error entry and the runner goes on',
    before: [phase('a', 'installing'), queued('b', 1)],
    context: withA,
    steps: [(h) => h.emit(report('a', 'error', { message: 'Disk full' }))],
    after: ['a error', 'b preparing'],
    sent: [startB],
  },
  {
    why: 'an automatic update the user took out is not queued again for the same version',
    before: [busyX],
    context: { ...withA, autoUpdate: true, installed: installedMap(testInstalled('a', '1.0.1')) },
    steps: [(h) => h.queue.dequeue('a'), (h) => h.set({ games: [a, b] })],
    after: ['x downloading 5/10'],
    sent: ['update_size a token=tok'],
  },
  {
    why: 'a newer server version is queued again by itself',
    before: [busyX],
    context: { ...withA, autoUpdate: true, installed: installedMap(testInstalled('a', '1.0.1')) },
    steps: [(h) => h.queue.dequeue('a'), (h) => h.set({ games: [testGame('a', { title: 'Alpha', latestVersion: '1.0.4' })] })],
    after: ['x downloading 5/10', 'a queued verify=false @now'],
    sent: ['update_size a token=tok', 'update_size a token=tok'],
  },
  {
    why: 'an automatic update leaves a game with any entry alone, such as the user\'s paused download',
    before: [phase('a', 'paused', { doneBytes: 2, totalBytes: 4 })],
    context: { ...withA, autoUpdate: true, installed: installedMap(testInstalled('a', '1.0.1')) },
    steps: [],
    after: ['a paused 2/4'],
    sent: ['update_size a token=tok'],
  },
  {
    why: 'automatic updates wait for the catalogue, the installed list and a signed-in user',
    before: [],
    context: { ...withA, autoUpdate: true, catalogueReady: false, installedLoaded: false, signedIn: false, installed: installedMap(testInstalled('a', '1.0.1')) },
    steps: [(h) => h.set({ catalogueReady: true, installedLoaded: true }), (h) => h.set({ signedIn: true })],
    after: ['a preparing'],
    sent: ['update_size a token=tok', startA],
  },
  {
    why: 'automatic updates and sizes wait for the first ownership answer of the account',
    before: [],
    context: { ...withA, autoUpdate: true, ownershipAnswered: false, installed: installedMap(testInstalled('a', '1.0.1')) },
    steps: [(h) => h.set({ games: [a, b] })],
    after: [],
    sent: [],
  },
  {
    why: 'with ownership known, a game not owned gets neither an automatic update nor a size',
    before: [],
    context: {
      ...withA,
      autoUpdate: true,
      owned: new Map([['b', true]]),
      installed: installedMap(testInstalled('a', '1.0.1'), testInstalled('b', '1.0.1')),
    },
    steps: [],
    after: ['b preparing'],
    sent: ['update_size b token=tok', startB],
  },
  {
    why: 'the launcher install pauses every active sync and leaves the queue alone',
    before: [phase('a', 'downloading'), phase('b', 'preparing'), queued('c', 1), phase('d', 'paused')],
    steps: [(h) => h.queue.pauseActive()],
    after: ['a downloading', 'b preparing', 'c queued verify=false @1', 'd paused'],
    sent: ['pause_sync a', 'pause_sync b'],
  },
  ...(['downloading', 'installing'] as const).map(
    (launcherPhase): Row => ({
      why: `nothing starts while the launcher update is ${launcherPhase}, as its restart would cut the sync`,
      before: [queued('a', 1)],
      context: { ...withA, launcherPhase },
      steps: [(h) => h.set({ signedIn: false }), (h) => h.set({ signedIn: true })],
      after: ['a queued verify=false @1'],
      sent: [],
    }),
  ),
  {
    why: 'after a failed launcher update the queue resumes',
    before: [queued('a', 1)],
    context: { ...withA, launcherPhase: 'downloading' },
    steps: [(h) => h.set({ launcherPhase: 'error' })],
    after: ['a preparing'],
    sent: [startA],
  },
  {
    why: 'a paused repair resumed from the dock checks every file again',
    before: [],
    context: { ...withA, installed: installedMap(testInstalled('a')) },
    steps: [
      (h) => h.queue.repair(a),
      (h) => h.emit(report('a', 'paused', { doneBytes: 3, totalBytes: 9 })),
      (h) => h.queue.enqueue(a, false),
    ],
    after: ['a preparing 3/9'],
    sent: ['start_sync a (Alpha) verify=true token=tok', 'start_sync a (Alpha) verify=true token=tok'],
    overlay: 'a repair',
  },
  {
    why: 'trying a failed repair again is still a repair, overlay included',
    before: [],
    context: { ...withA, installed: installedMap(testInstalled('a')) },
    steps: [(h) => h.queue.repair(a), (h) => h.emit(report('a', 'error')), (h) => h.queue.install(a)],
    after: ['a preparing'],
    sent: ['start_sync a (Alpha) verify=true token=tok', 'start_sync a (Alpha) verify=true token=tok'],
    overlay: 'a repair',
  },
  {
    why: 'a finished repair is forgotten: the next install checks nothing extra',
    before: [],
    context: withA,
    steps: [(h) => h.queue.repair(a), (h) => h.emit(report('a', 'done')), (h) => h.queue.install(a)],
    after: ['a preparing'],
    sent: ['start_sync a (Alpha) verify=true token=tok', startA],
    overlay: 'a install',
  },
  {
    why: 'a cancelled repair is forgotten',
    before: [],
    context: withA,
    steps: [
      (h) => h.queue.repair(a),
      (h) => h.emit(report('a', 'paused')),
      (h) => h.emit(report('a', 'cancelled')),
      (h) => h.queue.enqueue(a, false),
    ],
    after: ['a preparing'],
    sent: ['start_sync a (Alpha) verify=true token=tok', startA],
  },
  {
    why: 'tokens go only to the server that issued them',
    before: [queued('a', 1)],
    context: { ...withA, serverUrl: 'https://other.example', installed: installedMap(testInstalled('a', '1.0.1')) },
    steps: [],
    after: ['a preparing'],
    sent: ['start_sync a (Alpha) verify=false token=null', 'update_size a token=null'],
  },
  {
    why: 'an update size is kept as the answer gives it',
    before: [],
    context: { games: [a], installed: installedMap(testInstalled('a', '1.0.1')), owned: new Map([['a', true]]), signedIn: false },
    steps: [(h) => h.set({ signedIn: true }), (h) => h.sizes[0]?.resolve({ downloadBytes: 0 })],
    after: [],
    sent: ['update_size a token=tok'],
    sizes: [['a', 0]],
  },
  ...[
    ['a negative size', { downloadBytes: -1 }],
    ['a size as text', { downloadBytes: '5' }],
    ['no size at all', {}],
    ['not a record', null],
  ].map(
    ([what, answer]): Row => ({
      why: `${String(what)} counts as a failure, not as nothing to download`,
      before: [],
      context: { games: [a], installed: installedMap(testInstalled('a', '1.0.1')) },
      steps: [(h) => h.sizes[0]?.resolve(answer)],
      after: [],
      sent: ['update_size a token=tok'],
      sizes: [],
    }),
  ),
  {
    why: 'a failed size is not asked again for the same versions',
    before: [],
    context: { games: [a], installed: installedMap(testInstalled('a', '1.0.1')) },
    steps: [(h) => h.sizes[0]?.reject('offline'), (h) => h.set({ installed: installedMap(testInstalled('a', '1.0.1')) })],
    after: [],
    sent: ['update_size a token=tok'],
    sizes: [],
  },
  {
    why: 'an answer for older versions arriving last is dropped',
    before: [],
    context: { games: [testGame('a', { latestVersion: '1.0.2' })], installed: installedMap(testInstalled('a', '1.0.1')) },
    steps: [
      (h) => h.set({ games: [testGame('a', { latestVersion: '1.0.3' })] }),
      (h) => h.sizes[1]?.resolve({ downloadBytes: 300 }),
      (h) => h.sizes[0]?.resolve({ downloadBytes: 200 }),
    ],
    after: [],
    sent: ['update_size a token=tok', 'update_size a token=tok'],
    sizes: [['a', 300]],
  },
];

describe('the download queue', () => {
  it.each(rows)('$why', async (row) => {
    const h = mount(row.before, row.context ?? {}, row.refusals);
    await flush();
    for (const step of row.steps) {
      await act(async () => step(h));
      await flush();
    }
    expect([...h.progress.values()].map(summary)).toEqual(row.after);
    expect(h.sent).toEqual(row.sent);
    if (row.overlay !== undefined) {
      const focus = h.overlay.focus;
      const shown = focus ? `${focus.gameId} ${focus.kind}${focus.fromVersion ? ` from ${focus.fromVersion}` : ''}` : 'none';
      expect(shown).toBe(row.overlay);
    }
    if (row.sizes) expect([...h.updateSizes]).toEqual(row.sizes);
  });

  it('starts one sync when two runner passes share a tick', async () => {
    // Strict mode runs every effect twice on mount, before either pass's change renders.
    const h = mount([queued('a', 1), queued('b', 2)], withA, {}, true);
    await flush();
    expect(h.sent).toEqual([startA]);
    expect([...h.progress.values()].map(summary)).toEqual(['a preparing', 'b queued verify=false @2']);
  });

  it('closes the cancel dialog once the game starts installing', async () => {
    const h = mount([phase('a', 'downloading')], {});
    await act(async () => h.queue.cancel('a'));
    expect(h.queue.cancelTarget).toBe('a');
    await act(async () => h.emit(report('a', 'installing')));
    expect(h.queue.cancelTarget).toBeNull();
  });
});

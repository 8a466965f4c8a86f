import type { Game, Release, Settings } from '../records/types';

// What the preview shows in an ordinary browser: made-up games with the sizes, versions and
// installed preset that let every screen be seen in each of its states.

const GIB = 1_073_741_824;

export const previewSettings: Settings = {
  // The local development API server, the one the page's policy admits over plain http.
  serverUrl: 'http://localhost:8080',
  installDir: '/home/you/QVX Games',
  autoUpdate: true,
};

export const sampleGames: readonly Game[] = [
  {
    id: 'glasswing',
    title: 'Glasswing',
    tagline: 'Race a paper glider through a city of mirrors.',
    description: 'Fold, launch and steer through forty rooftops.\n\nEvery mirror shows a shortcut, and every shortcut has a price.',
    developer: 'Quillmarsh Studio',
    genre: 'Racing',
    accent: '#4fc3f7',
    latestVersion: '2.4.0',
    sizeBytes: 6.4 * GIB,
    releaseNotes: 'Night circuits and a ghost replay for every track.',
    updatedAt: '2026-11-20T10:00:00Z',
    coverUrl: '',
    heroUrl: '',
  },
  {
    id: 'hollow-keep',
    title: 'Hollow Keep',
    tagline: 'Hold the last castle with what the cellar gives you.',
    description: 'Build walls from barrels, hire rats as scouts and outlast the long siege.',
    developer: 'Quillmarsh Studio',
    genre: 'Strategy',
    accent: '#c0843d',
    latestVersion: '1.7.2',
    sizeBytes: 2.1 * GIB,
    releaseNotes: 'The well can be dug deeper.',
    updatedAt: '2026-10-05T14:30:00Z',
    coverUrl: '',
    heroUrl: '',
  },
  {
    id: 'paper-comets',
    title: 'Paper Comets',
    tagline: 'Fold the sky until the stars line up.',
    description: 'Two hundred folding puzzles drawn on one sheet of night.',
    developer: 'Quillmarsh Studio',
    genre: 'Puzzle',
    accent: '#b388ff',
    latestVersion: '3.0.1',
    sizeBytes: 0.8 * GIB,
    releaseNotes: 'A hint button for the hardest folds.',
    updatedAt: '2026-08-12T08:00:00Z',
    coverUrl: '',
    heroUrl: '',
  },
  {
    id: 'driftlight',
    title: 'Driftlight',
    tagline: 'Carry one lantern across a country of fog.',
    description: 'A walk through shifting fog where the lantern is your only map.\n\nWhat you light stays lit.',
    developer: 'Quillmarsh Studio',
    genre: 'Adventure',
    accent: '#ffb74d',
    latestVersion: '1.0.3',
    sizeBytes: 0.35 * GIB,
    releaseNotes: 'The ferry waits for you now.',
    updatedAt: '2026-11-02T12:00:00Z',
    coverUrl: '',
    heroUrl: '',
  },
  {
    id: 'tinker-tide',
    title: 'Tinker Tide',
    tagline: 'Run a harbour of clockwork boats.',
    description: 'Wind the boats, sort the cargo and keep the tide tables honest.',
    developer: 'Quillmarsh Studio',
    genre: 'Simulation',
    accent: '#26a69a',
    latestVersion: '0.9.0',
    sizeBytes: 1.4 * GIB,
    releaseNotes: 'Storms arrive with a warning bell.',
    updatedAt: '2026-07-18T17:45:00Z',
    coverUrl: '',
    heroUrl: '',
  },
];

// Release lists by game id, newest first; the other games make theirs from the game itself.
export const sampleReleases: ReadonlyMap<string, readonly Release[]> = new Map([
  [
    'driftlight',
    [
      { version: '1.0.3', notes: 'The ferry waits for you now.', sizeBytes: 0.35 * GIB, publishedAt: '2026-11-02T12:00:00Z' },
      {
        version: '1.0.2',
        notes: 'Fog is thinner on small screens.\nThe lantern no longer flickers after a save.',
        sizeBytes: 0.35 * GIB,
        publishedAt: '2026-10-14T09:30:00Z',
      },
      { version: '1.0.1', notes: 'First patch: the bridge holds.', sizeBytes: 0.34 * GIB, publishedAt: '2026-09-25T15:00:00Z' },
    ],
  ],
]);

// The preview starts with one game up to date and one with an update waiting.
export const sampleInstalled: readonly { gameId: string; version?: string }[] = [
  { gameId: 'paper-comets' },
  { gameId: 'driftlight', version: '1.0.1' },
];

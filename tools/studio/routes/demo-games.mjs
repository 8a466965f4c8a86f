// The demo catalogue behind the API routes and the website files: the games the API server
// lists, with their releases oldest first, and a game only the website announces. Who owns
// which game is kept with the accounts (demo-accounts.mjs).
export const demoGames = [
  {
    id: 'moss-harbor',
    title: 'Moss Harbor',
    tagline: 'Tend a drowned garden town back to life.',
    description: [
      'The sea came in one winter and never quite left. Drain the streets, coax the greenhouses back and learn which plants like salt.',
      'Every tide rearranges the harbour a little; the townsfolk remember what you grew.',
    ],
    developer: 'Quillmarsh Studio',
    genre: 'Cosy simulation',
    accent: '#5fae7b',
    priceNow: 0,
    releases: [
      { version: '1.0.0', publishedAt: '2026-05-01T09:00:00Z', notes: 'First release.' },
      { version: '1.1.3', publishedAt: '2026-08-19T09:00:00Z', notes: 'Fixes the lantern that would not light.' },
      { version: '1.2.0', publishedAt: '2026-11-02T09:00:00Z', notes: 'Winter tides and a second greenhouse.' },
    ],
  },
  {
    id: 'ember-vale',
    title: 'Ember Vale',
    tagline: 'A forge, a valley and a very patient dragon.',
    description: [
      'Run the only forge in a valley that a dragon keeps warm. Trade, temper and talk your way into its good books.',
    ],
    developer: 'Quillmarsh Studio',
    genre: 'Crafting adventure',
    accent: '#d9703a',
    priceNow: 1499,
    releases: [{ version: '0.9.1', publishedAt: '2026-10-10T09:00:00Z', notes: 'Early access: the second valley opens.' }],
  },
  {
    id: 'tidewright',
    title: 'Tidewright',
    tagline: 'Chart the coast before the tide rewrites it.',
    description: [
      'A surveyor, a leaking boat and a coastline that moves. Map it between tides and sell your charts to the harbours that trust them.',
      'The northern charts add ice, fog and a rival guild.',
    ],
    developer: 'Quillmarsh Studio',
    genre: 'Exploration',
    accent: '#3a7fd9',
    priceNow: 999,
    releases: [{ version: '2.0.0', publishedAt: '2026-12-01T09:00:00Z', notes: 'The northern charts.' }],
  },
];

// Games the website announces that the API server does not list yet. `releaseInDays` keeps
// the release day ahead of today, however late the stand-in runs.
export const upcomingGames = [
  {
    id: 'lanternfall',
    title: 'Lanternfall',
    tagline: 'Keep the last lighthouse burning through the long dark.',
    description: ['A lighthouse keeper, a failing lamp and ships that still need to come home.'],
    genre: 'Survival',
    accent: '#c9a227',
    photo: 'covers/lanternfall',
    releaseInDays: 120,
  },
];

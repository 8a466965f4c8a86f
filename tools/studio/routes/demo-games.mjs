// The demo catalogue behind the API routes and the website files: a few games with their
// releases, newest first. `owned: false` marks a game the demo account has not bought.
export const demoGames = [
  {
    id: 'moss-harbor',
    title: 'Moss Harbor',
    tagline: 'Tend a drowned garden town back to life.',
    accent: '#5fae7b',
    price: 0,
    owned: true,
    releases: [
      { version: '1.2.0', date: '2026-11-02', notes: 'Winter tides and a second greenhouse.', sizeBytes: 412_000_000 },
      { version: '1.1.3', date: '2026-08-19', notes: 'Fixes the lantern that would not light.', sizeBytes: 398_000_000 },
      { version: '1.0.0', date: '2026-05-01', notes: 'First release.', sizeBytes: 390_000_000 },
    ],
  },
  {
    id: 'ember-vale',
    title: 'Ember Vale',
    tagline: 'A forge, a valley and a very patient dragon.',
    accent: '#d9703a',
    price: 1499,
    owned: false,
    releases: [{ version: '0.9.1', date: '2026-10-10', notes: 'Early access: the second valley opens.', sizeBytes: 1_250_000_000 }],
  },
  {
    id: 'tidewright',
    title: 'Tidewright',
    tagline: 'Chart the coast before the tide rewrites it.',
    accent: '#3a7fd9',
    price: 999,
    owned: true,
    releases: [{ version: '2.0.0', date: '2026-12-01', notes: 'The northern charts.', sizeBytes: 730_000_000 }],
  },
];

// Games the website announces that the API server does not list yet.
export const upcomingGames = [
  { id: 'lanternfall', title: 'Lanternfall', photo: 'covers/lanternfall', release: '2027-03' },
];

export function findGame(id) {
  return demoGames.find((g) => g.id === id) ?? null;
}

// The studio website's files: games.js (a script for the website itself, which the launcher
// only reads), the pages the launcher opens, and the covers of website-only games.
//
// POST /__control/site/games-js scripts the next games.js bodies until a reset:
//   {"text": T} or {"base64": B} replaces the demo script (base64 for bytes that are no UTF-8);
//   "padTo": N pads it with spaces to exactly N bytes.
import { demoGames, upcomingGames } from './demo-games.mjs';

const dayMs = 24 * 60 * 60 * 1000;

// One entry as the website writes it: two spaces and "{", a field per line indented by four,
// every value one JSON string, the description a list of paragraphs.
function entry({ description, ...values }) {
  const lines = [
    '  {',
    ...Object.entries(values).map(([key, value]) => `    ${key}: ${JSON.stringify(value)},`),
    '    description: [',
    ...description.map((paragraph) => `      ${JSON.stringify(paragraph)},`),
    '    ],',
    '  },',
  ];
  return `${lines.join('\n')}\n`;
}

// A game's entry fields in the order the website writes them.
function fields(game, releaseDate, extra = {}) {
  const { id, title, tagline, genre, accent, description } = game;
  return { id, title, tagline, genre, accent, status: 'release', releaseDate, ...extra, description };
}

// Listed games are out since their first release; the website-only ones come later.
function demoScript() {
  const day = (time) => new Date(time).toISOString().slice(0, 10);
  const entries = [
    ...demoGames.map((g) => entry(fields(g, day(g.releases[0].publishedAt)))),
    ...upcomingGames.map((g) => entry(fields(g, day(Date.now() + g.releaseInDays * dayMs), { photo: g.photo }))),
  ];
  return `// The studio's games, for the website's own pages.\nconst GAMES = [\n${entries.join('')}];\n`;
}

let script = null;

export function reset() {
  script = null;
}

function page(title) {
  return {
    status: 200,
    headers: { 'content-type': 'text/html; charset=utf-8' },
    body: `<!doctype html>\n<meta charset="utf-8">\n<title>${title}</title>\n<h1>${title}</h1>\n`,
  };
}

export const routes = [
  {
    method: 'GET',
    path: '/games.js',
    handle() {
      return {
        status: 200,
        headers: { 'content-type': 'text/javascript; charset=utf-8' },
        body: script ?? Buffer.from(demoScript()),
      };
    },
  },
  {
    method: 'POST',
    path: '/__control/site/games-js',
    control: true,
    handle({ json: parse }) {
      const spec = parse();
      let bytes = Buffer.from(demoScript());
      if (typeof spec.text === 'string') bytes = Buffer.from(spec.text);
      if (typeof spec.base64 === 'string') bytes = Buffer.from(spec.base64, 'base64');
      if (spec.padTo !== undefined) {
        if (!Number.isInteger(spec.padTo) || spec.padTo < bytes.length || spec.padTo > 64 * 1024 * 1024) {
          return { status: 400, body: 'padTo wants an integer from the content length to 64 MiB\n' };
        }
        bytes = Buffer.concat([bytes, Buffer.alloc(spec.padTo - bytes.length, ' ')]);
      }
      script = bytes;
      return { status: 200, headers: { 'content-type': 'application/json' }, body: `{"bytes":${bytes.length}}\n` };
    },
  },
  { method: 'GET', path: '/account.html', handle: () => page('Your account') },
  { method: 'GET', path: '/pc-games.html', handle: () => page('PC games') },
  { method: 'GET', path: '/checkout.html', handle: ({ query }) => page(`Checkout: ${(query.get('game') ?? '').replace(/[^a-z0-9-]/g, '')}`) },
  { method: 'GET', path: '/terms.html', handle: () => page('Terms of use') },
  { method: 'GET', path: '/privacy.html', handle: () => page('Privacy') },
  {
    method: 'GET',
    path: '/covers/:name',
    handle({ params }) {
      if (!/^[a-z0-9-]+\.jpg$/.test(params.name)) return { status: 404, body: 'not found\n' };
      // A tiny grey JPEG stands in for every cover.
      return {
        status: 200,
        headers: { 'content-type': 'image/jpeg' },
        body: Buffer.from(
          '/9j/4AAQSkZJRgABAQEASABIAAD/2wBDAP//////////////////////////////////////////////////////////////////////////////////////wgALCAABAAEBAREA/8QAFBABAAAAAAAAAAAAAAAAAAAAAP/aAAgBAQABPxA=',
          'base64',
        ),
      };
    },
  },
];

// A tiny answer for tests of the transport itself. "?size=N" makes the body N bytes long.
const greeting = Buffer.from('hello\n');
const maxSize = 64 * 1024 * 1024;

function body(size) {
  const out = Buffer.alloc(size);
  for (let i = 0; i < size; i += greeting.length) greeting.copy(out, i);
  return out;
}

export const routes = [
  {
    method: 'GET',
    path: '/hello',
    handle({ query }) {
      const size = query.has('size') ? Number(query.get('size')) : greeting.length;
      if (!Number.isInteger(size) || size < 0 || size > maxSize) {
        return { status: 400, body: `size wants an integer from 0 to ${maxSize}\n` };
      }
      return { status: 200, headers: { 'content-type': 'text/plain; charset=utf-8' }, body: body(size) };
    },
  },
];

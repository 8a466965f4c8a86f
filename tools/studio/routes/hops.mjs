// The later hops of a scripted redirect chain (see the "redirect" fault): /__hop/N?to=T
// redirects to /__hop/N-1, and the last hop to T.
export const routes = [
  {
    method: 'GET',
    path: '/__hop/:left',
    handle({ params, query }) {
      const left = Number(params.left);
      const to = query.get('to') ?? '/hello';
      if (!Number.isInteger(left) || left < 1) return { status: 400, body: 'bad hop\n' };
      const location = left > 1 ? `/__hop/${left - 1}?to=${encodeURIComponent(to)}` : to;
      return { status: 302, headers: { location }, body: '' };
    },
  },
];

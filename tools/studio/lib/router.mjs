// A small route table: "/api/games/:gameId/releases" captures a segment, a final "*" captures
// the rest of the path. Captured segments are percent-decoded.
function compile(route) {
  const segments = route.path.split('/').slice(1);
  return { ...route, segments };
}

function matchSegments(pattern, parts) {
  const params = {};
  for (let i = 0; i < pattern.length; i += 1) {
    const want = pattern[i];
    if (want === '*' && i === pattern.length - 1) {
      params.rest = parts.slice(i).map(decodeURIComponent).join('/');
      return params;
    }
    if (i >= parts.length) return null;
    if (want.startsWith(':')) params[want.slice(1)] = decodeURIComponent(parts[i]);
    else if (want !== parts[i]) return null;
  }
  return parts.length === pattern.length ? params : null;
}

export class Router {
  #routes;

  constructor(routes) {
    this.#routes = routes.map(compile);
  }

  // { route, params } for a match; { allowed } when only the method differs; null otherwise.
  match(method, pathname) {
    const parts = pathname.split('/').slice(1);
    const allowed = [];
    for (const route of this.#routes) {
      let params;
      try {
        params = matchSegments(route.segments, parts);
      } catch {
        return null; // malformed percent-encoding
      }
      if (!params) continue;
      if (route.method === method) return { route, params };
      allowed.push(route.method);
    }
    return allowed.length > 0 ? { allowed } : null;
  }
}

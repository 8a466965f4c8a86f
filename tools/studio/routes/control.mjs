// The control plane that tests drive. Its calls are neither logged nor faulted.
//
//   POST /__control/reset    forget faults and the request log, and reset every route's state
//   GET  /__control/log      {"entries": [...]}: what was asked, oldest first
//   POST /__control/fault    script a fault (see lib/faults.mjs); answers {"id": N}
//   GET  /__control/faults   {"faults": [...]}: what is still scripted
//   POST /__control/unstall  every stalled answer sends its rest now; answers {"released": N}
import { FaultError } from '../lib/faults.mjs';

function json(status, value) {
  return { status, headers: { 'content-type': 'application/json' }, body: `${JSON.stringify(value)}\n` };
}

export const routes = [
  {
    method: 'POST',
    path: '/__control/reset',
    control: true,
    handle({ studio }) {
      studio.reset();
      return json(200, {});
    },
  },
  {
    method: 'GET',
    path: '/__control/log',
    control: true,
    handle({ studio }) {
      return json(200, { entries: studio.log.entries() });
    },
  },
  {
    method: 'POST',
    path: '/__control/fault',
    control: true,
    handle({ studio, json: parse }) {
      try {
        return json(200, { id: studio.faults.add(parse()).id });
      } catch (err) {
        if (err instanceof FaultError || err instanceof SyntaxError) return json(400, { error: err.message });
        throw err;
      }
    },
  },
  {
    method: 'POST',
    path: '/__control/unstall',
    control: true,
    handle({ studio }) {
      return json(200, { released: studio.unstall() });
    },
  },
  {
    method: 'GET',
    path: '/__control/faults',
    control: true,
    handle({ studio }) {
      return json(200, { faults: studio.faults.list() });
    },
  },
];

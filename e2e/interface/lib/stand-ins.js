// Screens not built yet are stand-ins (web/src/screens/StandIn.tsx) that show only their
// name and their callbacks as buttons. What the root last handed one is read here from
// React's committed tree.

// In the page: the properties the root last handed the stand-in `name`, then, when `call`
// is given, calls the callback it names and answers nothing.
function inPage([name, call]) {
  const container = document.getElementById('root');
  const key = Object.keys(container).find((k) => k.startsWith('__reactContainer$'));
  // The container keeps the fiber it was created with; its root knows the committed one.
  const pending = [container[key].stateNode.current];
  while (pending.length > 0) {
    const fiber = pending.pop();
    const given = fiber.memoizedProps;
    if (given && given.name === name && typeof given.props === 'object') {
      if (call) {
        const callback = call.path.split('.').reduce((value, step) => value[step], given.props);
        const gameOf = (arg) => given.props.library.games.find((game) => game.id === arg.gameOf);
        callback(...call.args.map((arg) => (arg && typeof arg === 'object' && 'gameOf' in arg ? gameOf(arg) : arg)));
        return true;
      }
      const plain = (_, value) => (value instanceof Map ? Object.fromEntries(value) : typeof value === 'function' ? undefined : value);
      return JSON.parse(JSON.stringify(given.props, plain));
    }
    if (fiber.sibling) pending.push(fiber.sibling);
    if (fiber.child) pending.push(fiber.child);
  }
  return null;
}

// As JSON: maps become objects keyed as the map was, callbacks are left out. Null when the
// stand-in is not on screen.
export function standInProps(page, name) {
  return page.evaluate(inPage, [name, null]);
}

// Calls a callback the root handed a stand-in, for an action only a screen not built yet
// offers: `path` names it among the properties ("actions.repair"); an argument written
// `{gameOf: id}` is that game of the stand-in's `library`. False when it is not on screen.
export async function callStandIn(page, name, path, args = []) {
  return (await page.evaluate(inPage, [name, { path, args }])) === true;
}

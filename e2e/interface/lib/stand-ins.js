// Screens not built yet are stand-ins (web/src/screens/StandIn.tsx) that show only their
// name and their callbacks as buttons. What the root last handed one is read here from
// React's committed tree, as JSON: maps become objects keyed as the map was, callbacks are
// left out. Null when the stand-in is not on screen.
export function standInProps(page, name) {
  return page.evaluate((name) => {
    const container = document.getElementById('root');
    const key = Object.keys(container).find((k) => k.startsWith('__reactContainer$'));
    // The container keeps the fiber it was created with; its root knows the committed one.
    const pending = [container[key].stateNode.current];
    while (pending.length > 0) {
      const fiber = pending.pop();
      const given = fiber.memoizedProps;
      if (given && given.name === name && typeof given.props === 'object') {
        const plain = (_, value) => (value instanceof Map ? Object.fromEntries(value) : typeof value === 'function' ? undefined : value);
        return JSON.parse(JSON.stringify(given.props, plain));
      }
      if (fiber.sibling) pending.push(fiber.sibling);
      if (fiber.child) pending.push(fiber.child);
    }
    return null;
  }, name);
}

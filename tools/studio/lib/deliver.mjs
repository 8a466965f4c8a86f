// Sends a route's reply, shaped by the fault scripted for this request, if any. `held` is
// the studio's set of stalled answers: each entry sends the rest at once when called.

// One pending timer per response, cleared when the connection goes away so that nothing
// writes to a closed socket.
function timerFor(res) {
  let pending = null;
  res.once('close', () => clearTimeout(pending));
  return (ms, fn) => {
    pending = setTimeout(() => {
      if (!res.destroyed) fn();
    }, ms);
  };
}

function writeHead(res, reply) {
  res.writeHead(reply.status, { ...reply.headers, 'content-length': reply.body.length });
}

function sendWhole(res, reply) {
  writeHead(res, reply);
  res.end(reply.body);
}

function trickle(res, reply, pieceBytes, intervalMs, after) {
  writeHead(res, reply);
  let offset = 0;
  const next = () => {
    const piece = reply.body.subarray(offset, offset + pieceBytes);
    offset += piece.length;
    if (offset >= reply.body.length) {
      res.end(piece);
      return;
    }
    res.write(piece);
    after(intervalMs, next);
  };
  next();
}

// Keeps the rest of a stalled answer until its timer, an unstall call or the connection's end.
function hold(res, held, after, ms, rest) {
  let sent = false;
  const release = () => {
    held.delete(release);
    if (sent || res.destroyed) return;
    sent = true;
    rest();
  };
  held.add(release);
  res.once('close', () => held.delete(release));
  if (ms !== null) after(ms, release);
}

export function deliver(res, reply, fault, held = new Set()) {
  const after = timerFor(res);
  switch (fault?.kind) {
    case undefined:
    case 'status':
    case 'redirect':
      return sendWhole(res, reply);
    case 'delay':
      return after(fault.ms, () => sendWhole(res, reply));
    case 'corrupt': {
      const body = Buffer.from(reply.body);
      if (body.length > 0) body[fault.offset % body.length] ^= 0xff;
      return sendWhole(res, { ...reply, body });
    }
    case 'trickle':
      return trickle(res, reply, fault.pieceBytes, fault.intervalMs, after);
    case 'stall':
      if (fault.at === 'headers') {
        hold(res, held, after, fault.ms, () => sendWhole(res, reply));
        return undefined;
      }
      writeHead(res, reply);
      res.flushHeaders();
      res.write(reply.body.subarray(0, fault.afterBytes));
      hold(res, held, after, fault.ms, () => res.end(reply.body.subarray(fault.afterBytes)));
      return undefined;
    case 'drop':
      if (fault.at === 'headers') {
        res.socket.destroy();
        return undefined;
      }
      // Headers and the first bytes go out in one write, closely followed by the hang-up, as
      // a server that dies mid-answer does; destroy only once they have reached the kernel.
      writeHead(res, reply);
      res.write(reply.body.subarray(0, fault.afterBytes), () => res.socket?.destroy());
      return undefined;
    default:
      throw new Error(`no delivery for fault kind ${fault.kind}`);
  }
}

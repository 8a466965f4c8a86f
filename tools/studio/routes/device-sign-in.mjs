// Browser sign-in with a device code (RFC 8628 in the launcher's shape):
//
//   POST /api/auth/device/start      {provider} -> {deviceCode, userCode, verificationUrl,
//                                    verificationUrlComplete, expiresIn, interval}
//   POST /api/auth/device/poll       {deviceCode} -> {status: "pending" | "approved" (with token
//                                    and user) | "denied" | "expired"}; 400 for an unknown code
//   GET  /device?code=C              a page with one button that approves the code (for make run)
//   POST /device/approve             the button's form: approves as the device account
//   POST /__control/device/decide    {userCode?, decision: "approve" | "deny", account?}: decides
//                                    the named code, or the newest undecided one
//   POST /__control/device/timing    {interval?, expiresIn?}: the seconds the next starts answer
//
// The launcher headers are wanted on the two API calls, as on every account call.
import { randomBytes, randomInt } from 'node:crypto';
import { findAccount, openSession, publicUser } from './account-store.mjs';
import { badBody, bodyObject, failure, json, ownOrigin, refuseWithoutClientHeaders, text } from './account-http.mjs';
import { providers } from './api-account.mjs';
import { deviceAccount } from './demo-accounts.mjs';

const defaults = { interval: 5, expiresIn: 600 };
// Letters that cannot be read as one another or spell words (RFC 8628 §6.1).
const codeLetters = 'BCDFGHJKLMNPQRSTVWXZ';

let timing = { ...defaults };
let grants = [];

export function reset() {
  timing = { ...defaults };
  grants = [];
}

function userCode() {
  const pick = () => codeLetters[randomInt(codeLetters.length)];
  return `${Array.from({ length: 4 }, pick).join('')}-${Array.from({ length: 4 }, pick).join('')}`;
}

function decide(grant, decision, username) {
  if (decision === 'deny') {
    grant.decision = 'denied';
    return null;
  }
  const account = findAccount(username ?? deviceAccount);
  if (!account) return `no account ${username}`;
  grant.decision = 'approved';
  grant.account = account;
  return null;
}

const undecided = (grant) => grant.decision === null && Date.now() < grant.expiresAt;

function escapeHtml(value) {
  return value.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
}

function page(title, inner) {
  return {
    status: 200,
    headers: { 'content-type': 'text/html; charset=utf-8' },
    body: `<!doctype html>\n<meta charset="utf-8">\n<title>${title}</title>\n<h1>${title}</h1>\n${inner}\n`,
  };
}

export const routes = [
  {
    method: 'POST',
    path: '/api/auth/device/start',
    handle({ req, json: parse, listener, studio }) {
      const refused = refuseWithoutClientHeaders(req);
      if (refused) return refused;
      const body = bodyObject(parse);
      if (!body) return badBody();
      const provider = text(body.provider);
      if (provider !== '' && !providers.some((p) => p.id === provider)) {
        return failure(400, 'unknown_provider', 'That sign-in provider is not offered.');
      }
      const grant = {
        deviceCode: randomBytes(24).toString('base64url'),
        userCode: userCode(),
        provider,
        expiresAt: Date.now() + timing.expiresIn * 1000,
        decision: null,
        account: null,
      };
      grants.push(grant);
      const verificationUrl = `${ownOrigin(listener, studio)}/device`;
      return json(200, {
        deviceCode: grant.deviceCode,
        userCode: grant.userCode,
        verificationUrl,
        verificationUrlComplete: `${verificationUrl}?code=${grant.userCode}`,
        expiresIn: timing.expiresIn,
        interval: timing.interval,
      });
    },
  },
  {
    method: 'POST',
    path: '/api/auth/device/poll',
    handle({ req, json: parse }) {
      const refused = refuseWithoutClientHeaders(req);
      if (refused) return refused;
      const body = bodyObject(parse);
      if (!body) return badBody();
      const index = grants.findIndex((g) => g.deviceCode === text(body.deviceCode) && text(body.deviceCode) !== '');
      if (index < 0) return failure(400, 'invalid_device_code', 'This sign-in code is not known.');
      const grant = grants[index];
      if (grant.decision === null) {
        return json(200, { status: Date.now() < grant.expiresAt ? 'pending' : 'expired' });
      }
      // A decided code answers once.
      grants.splice(index, 1);
      if (grant.decision === 'denied') return json(200, { status: 'denied' });
      return json(200, { status: 'approved', token: openSession(grant.account), user: publicUser(grant.account) });
    },
  },
  {
    method: 'GET',
    path: '/device',
    handle({ query }) {
      const code = query.get('code') ?? '';
      const grant = grants.find((g) => g.userCode === code && undecided(g));
      if (!grant) return page('Sign-in code not found', '<p>This code is unknown, used or expired.</p>');
      return page('Approve the launcher',
        `<p>Code <strong>${escapeHtml(grant.userCode)}</strong>: sign the launcher in as ${escapeHtml(deviceAccount)}?</p>\n`
        + `<form method="post" action="/device/approve"><input type="hidden" name="code" value="${escapeHtml(grant.userCode)}"><button type="submit">Approve</button></form>`);
    },
  },
  {
    method: 'POST',
    path: '/device/approve',
    handle({ body }) {
      const code = new URLSearchParams(body.toString('utf8')).get('code') ?? '';
      const grant = grants.find((g) => g.userCode === code && undecided(g));
      if (!grant) return page('Sign-in code not found', '<p>This code is unknown, used or expired.</p>');
      decide(grant, 'approve');
      return page('Approved', '<p>You can go back to the launcher.</p>');
    },
  },
  {
    method: 'POST',
    path: '/__control/device/decide',
    control: true,
    handle({ json: parse }) {
      const asked = bodyObject(parse) ?? {};
      if (asked.decision !== 'approve' && asked.decision !== 'deny') {
        return json(400, { error: 'decision wants "approve" or "deny"' });
      }
      const open = grants.filter(undecided);
      const grant = asked.userCode === undefined ? open.at(-1) : open.find((g) => g.userCode === asked.userCode);
      if (!grant) return json(404, { error: 'no undecided sign-in code' });
      const problem = decide(grant, asked.decision, asked.account);
      if (problem) return json(400, { error: problem });
      return json(200, { userCode: grant.userCode, decision: grant.decision });
    },
  },
  {
    method: 'POST',
    path: '/__control/device/timing',
    control: true,
    handle({ json: parse }) {
      const asked = bodyObject(parse) ?? {};
      const next = { ...timing };
      for (const key of ['interval', 'expiresIn']) {
        if (asked[key] === undefined) continue;
        if (!Number.isInteger(asked[key]) || asked[key] < 0 || asked[key] > 3600) {
          return json(400, { error: `${key} wants whole seconds from 0 to 3600` });
        }
        next[key] = asked[key];
      }
      timing = next;
      return json(200, timing);
    },
  },
];

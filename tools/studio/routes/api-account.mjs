// The API server's account calls, over the account store:
//
//   POST /api/auth/login             {login, password, remember} -> {token, user}
//   POST /api/auth/register          {username, email, password, displayName} -> 201 {token, user}
//   POST /api/auth/password/forgot   {email} -> 202 {}; kept in memory
//   GET  /api/auth/me                bearer -> {user}
//   POST /api/auth/logout            bearer -> {}; the session ends
//   GET  /api/auth/providers         {providers, siteUrl}
//   GET  /api/me/games               bearer -> {admin, owned}: the listed games the account owns
//   GET  /__control/accounts         {accounts, resetRequests, sessions}
//
// Every call wants X-QVX-CSRF "1" and X-QVX-Client "launcher" (403 "csrf" without).
// Statuses and odd bodies are scripted with the general faults.
import { hashPassword, verifyPassword } from '../lib/passwords.mjs';
import {
  addAccount, closeSession, findAccount, openSession, publicUser, recordResetRequest, sessionAccount, snapshot,
} from './account-store.mjs';
import { badBody, bearer, bodyObject, failure, json, ownOrigin, refuseWithoutClientHeaders, text } from './account-http.mjs';
import { ownedGameIds } from './ownership.mjs';

export { reset } from './account-store.mjs';

export const providers = [
  { id: 'google', label: 'Google', simulated: false },
  { id: 'test', label: 'Test account', simulated: true },
];

const usernameRule = /^[A-Za-z0-9_.]{3,24}$/;
const emailRule = /^[^@\s]+@[^@\s]+$/;

const unauthenticated = () => failure(401, 'unauthenticated', 'Your session has ended. Sign in again.');

// Wraps a handler with the header check.
function launcherCall(handle) {
  return (ctx) => refuseWithoutClientHeaders(ctx.req) ?? handle(ctx);
}

function signedIn(status, account) {
  return json(status, { token: openSession(account), user: publicUser(account) });
}

export const routes = [
  {
    method: 'POST',
    path: '/api/auth/login',
    handle: launcherCall(async ({ json: parse }) => {
      const body = bodyObject(parse);
      if (!body) return badBody();
      const login = text(body.login).trim();
      if (login === '') return failure(400, 'required', 'Enter your username or email.', 'login');
      if (text(body.password) === '') return failure(400, 'required', 'Enter your password.', 'password');
      const account = findAccount(login);
      if (!account || !(await verifyPassword(body.password, account.password))) {
        return failure(401, 'invalid_credentials', 'Wrong username or password.', 'password');
      }
      return signedIn(200, account);
    }),
  },
  {
    method: 'POST',
    path: '/api/auth/register',
    handle: launcherCall(async ({ json: parse }) => {
      const body = bodyObject(parse);
      if (!body) return badBody();
      const username = text(body.username).trim();
      const email = text(body.email).trim();
      const password = text(body.password);
      if (!usernameRule.test(username)) {
        return failure(400, 'invalid_username', 'Use 3 to 24 letters, numbers, _ or .', 'username');
      }
      if (!emailRule.test(email)) return failure(400, 'invalid_email', 'Enter a valid email address.', 'email');
      if (password.length < 8) return failure(400, 'weak_password', 'Use at least 8 characters.', 'password');
      if (findAccount(username)) return failure(409, 'username_taken', 'That username is taken.', 'username');
      if (findAccount(email)) return failure(409, 'email_taken', 'An account already uses that email.', 'email');
      const account = addAccount({ username, email, displayName: text(body.displayName).trim(), password: await hashPassword(password) });
      return signedIn(201, account);
    }),
  },
  {
    method: 'POST',
    path: '/api/auth/password/forgot',
    handle: launcherCall(({ json: parse }) => {
      const body = bodyObject(parse);
      if (!body) return badBody();
      const email = text(body.email).trim();
      if (!emailRule.test(email)) return failure(400, 'invalid_email', 'Enter the email on your account.', 'email');
      // Accepted whether or not an account uses it, so the answer tells nobody who has one.
      recordResetRequest(email);
      return json(202, {});
    }),
  },
  {
    method: 'GET',
    path: '/api/auth/me',
    handle: launcherCall(({ req }) => {
      const account = sessionAccount(bearer(req));
      return account ? json(200, { user: publicUser(account) }) : unauthenticated();
    }),
  },
  {
    method: 'POST',
    path: '/api/auth/logout',
    handle: launcherCall(({ req }) => {
      const token = bearer(req);
      if (!token) return unauthenticated();
      closeSession(token);
      return json(200, {});
    }),
  },
  {
    method: 'GET',
    path: '/api/auth/providers',
    handle: launcherCall(({ listener, studio }) => json(200, { providers, siteUrl: ownOrigin(listener, studio) })),
  },
  {
    method: 'GET',
    path: '/api/me/games',
    handle: launcherCall(({ req }) => {
      const account = sessionAccount(bearer(req));
      if (!account) return unauthenticated();
      // The same games whose manifests, files and launch tickets the account may have.
      return json(200, { admin: account.admin, owned: ownedGameIds(account) });
    }),
  },
  {
    method: 'GET',
    path: '/__control/accounts',
    control: true,
    handle: () => json(200, snapshot()),
  },
];

// The account service's memory: accounts (demo ones and those registered since), sessions
// issued as random tokens, and the password-reset requests. Everything but the demo
// accounts is forgotten on reset.
import { randomBytes } from 'node:crypto';
import { hashPasswordSync } from '../lib/passwords.mjs';
import { demoAccounts, demoPasswords } from './demo-accounts.mjs';

// Hashed once: scrypt is slow on purpose, and resets happen before every test.
const demoHashes = new Map(Object.entries(demoPasswords).map(([username, pw]) => [username, hashPasswordSync(pw)]));

let accounts = [];
let sessions = new Map();
let resetRequests = [];
let nextId = 2001;

export function reset() {
  accounts = demoAccounts.map((a) => ({
    ...structuredClone(a),
    password: demoHashes.get(a.username) ?? null,
  }));
  sessions = new Map();
  resetRequests = [];
  nextId = 2001;
}
reset();

// What the server tells about an account: never its password, its admin flag or its games.
export function publicUser(account) {
  return {
    id: account.id,
    username: account.username,
    displayName: account.displayName,
    email: account.email,
    emailVerified: account.emailVerified,
    avatarUrl: account.avatarUrl,
    hasPassword: account.password !== null,
    createdAt: account.createdAt,
    identities: account.identities,
  };
}

export function findAccount(login) {
  const wanted = String(login).toLowerCase();
  return accounts.find((a) => a.username.toLowerCase() === wanted || a.email.toLowerCase() === wanted) ?? null;
}

export function addAccount({ username, email, displayName, password }) {
  const account = {
    id: `u-${nextId++}`,
    username,
    displayName: displayName || username,
    email,
    emailVerified: false,
    avatarUrl: '',
    createdAt: Math.floor(Date.now() / 1000),
    identities: [],
    admin: false,
    owns: [],
    password,
  };
  accounts.push(account);
  return account;
}

export function openSession(account) {
  const token = randomBytes(32).toString('base64url');
  sessions.set(token, account.id);
  return token;
}

export function sessionAccount(token) {
  const id = token ? sessions.get(token) : undefined;
  return id === undefined ? null : accounts.find((a) => a.id === id) ?? null;
}

export function closeSession(token) {
  return sessions.delete(token);
}

export function recordResetRequest(email) {
  resetRequests.push({ email, at: new Date().toISOString() });
}

export function snapshot() {
  return { accounts: accounts.map(publicUser), resetRequests, sessions: sessions.size };
}

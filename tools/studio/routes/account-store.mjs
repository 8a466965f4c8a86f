// The account service's memory: accounts (demo ones and those registered since), sessions
// issued as random tokens, and the password-reset requests. Everything but the demo
// accounts is forgotten on reset. Sessions may also be kept in a file, so that a local run
// started again still knows the launcher's stored session.
import { createHash, randomBytes } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { hashPasswordSync } from '../lib/passwords.mjs';
import { demoAccounts, demoPasswords } from './demo-accounts.mjs';

// Hashed once: scrypt is slow on purpose, and resets happen before every test.
const demoHashes = new Map(Object.entries(demoPasswords).map(([username, pw]) => [username, hashPasswordSync(pw)]));

let accounts = [];
let sessions = new Map();
let resetRequests = [];
let nextId = 2001;
let sessionsFile = null;

// Sessions are looked up by a digest of the token, so the kept file holds no usable token.
const digest = (token) => createHash('sha256').update(token).digest('hex');

function saveSessions() {
  if (!sessionsFile) return;
  const temp = `${sessionsFile}.${process.pid}.tmp`;
  fs.writeFileSync(temp, `${JSON.stringify(Object.fromEntries(sessions))}\n`, { mode: 0o600 });
  fs.renameSync(temp, sessionsFile);
}

// From now on sessions of the demo accounts live in `file` too; those it already holds are
// open again. A file that is missing or unreadable starts empty.
export function keepSessionsIn(file) {
  sessionsFile = file;
  fs.mkdirSync(path.dirname(file), { recursive: true });
  let kept = {};
  try {
    kept = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch {
    kept = {};
  }
  for (const [key, id] of Object.entries(kept && typeof kept === 'object' ? kept : {})) {
    if (/^[0-9a-f]{64}$/.test(key) && accounts.some((a) => a.id === id)) sessions.set(key, id);
  }
  saveSessions();
}

export function reset() {
  accounts = demoAccounts.map((a) => ({
    ...structuredClone(a),
    password: demoHashes.get(a.username) ?? null,
  }));
  sessions = new Map();
  resetRequests = [];
  nextId = 2001;
  saveSessions();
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
  sessions.set(digest(token), account.id);
  saveSessions();
  return token;
}

export function sessionAccount(token) {
  const id = token ? sessions.get(digest(token)) : undefined;
  return id === undefined ? null : accounts.find((a) => a.id === id) ?? null;
}

export function closeSession(token) {
  const closed = sessions.delete(digest(token));
  if (closed) saveSessions();
  return closed;
}

export function recordResetRequest(email) {
  resetRequests.push({ email, at: new Date().toISOString() });
}

export function snapshot() {
  return { accounts: accounts.map(publicUser), resetRequests, sessions: sessions.size };
}

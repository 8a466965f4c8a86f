// Passwords are kept only as salted scrypt digests, never as typed.
import { randomBytes, scrypt, scryptSync, timingSafeEqual } from 'node:crypto';

const keyLength = 32;

export function hashPasswordSync(password) {
  const salt = randomBytes(16);
  return { salt, digest: scryptSync(password, salt, keyLength) };
}

export function hashPassword(password) {
  const salt = randomBytes(16);
  return new Promise((resolve, reject) => {
    scrypt(password, salt, keyLength, (err, digest) => (err ? reject(err) : resolve({ salt, digest })));
  });
}

// False for an account without a password.
export function verifyPassword(password, hash) {
  if (!hash || typeof password !== 'string') return Promise.resolve(false);
  return new Promise((resolve, reject) => {
    scrypt(password, hash.salt, keyLength, (err, digest) => (err ? reject(err) : resolve(timingSafeEqual(digest, hash.digest))));
  });
}

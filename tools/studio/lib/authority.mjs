// The stand-in's test authority and the server certificate it signs, made with the openssl CLI.
//
// The authority lives in <state>/authority and is kept across runs, because local builds
// compile its certificate into the launcher's roots. The server certificate is made fresh
// at every start, so it never expires under a long-lived state folder.
import { execFile } from 'node:child_process';
import { X509Certificate, createPrivateKey, randomBytes } from 'node:crypto';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

async function openssl(args, cwd) {
  try {
    await run('openssl', args, { cwd });
  } catch (err) {
    throw new Error(`openssl ${args[0]} failed: ${(err.stderr || err.message).trim()}`);
  }
}

// A random part in the subject keeps two authorities apart: a client that trusts an older
// one must not even find a candidate issuer for a newer one's certificates.
function authorityConfig() {
  return `[req]
distinguished_name = dn
prompt = no
x509_extensions = authority
[dn]
CN = Quillmarsh stand-in studio test authority ${randomBytes(6).toString('hex')}
[authority]
basicConstraints = critical, CA:TRUE, pathlen:0
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
`;
}

const serverConfig = `[req]
distinguished_name = dn
prompt = no
[dn]
CN = localhost
[server]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost, IP:127.0.0.1, IP:::1
authorityKeyIdentifier = keyid
subjectKeyIdentifier = hash
`;

const ecKey = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes'];

async function readAuthority(dir) {
  const certPath = path.join(dir, 'ca.pem');
  const keyPath = path.join(dir, 'ca.key');
  const certPem = await fs.readFile(certPath, 'utf8');
  const keyPem = await fs.readFile(keyPath, 'utf8');
  const cert = new X509Certificate(certPem);
  if (!cert.ca || !cert.checkPrivateKey(createPrivateKey(keyPem))) {
    throw new Error(`${dir} does not hold a usable test authority; delete the folder to make a new one`);
  }
  if (Date.parse(cert.validTo) < Date.now() + 86_400_000) {
    throw new Error(`the test authority in ${dir} has expired; delete the folder to make a new one`);
  }
  return { certPath, keyPath, certPem };
}

async function exists(file) {
  return fs.access(file).then(() => true, () => false);
}

// Several test processes may start against one state folder at once: each makes its
// authority in a private folder and renames it into place; the first rename wins.
export async function ensureAuthority(stateDir) {
  const dir = path.join(stateDir, 'authority');
  if (await exists(path.join(dir, 'ca.pem'))) return readAuthority(dir);

  await fs.mkdir(stateDir, { recursive: true });
  const work = await fs.mkdtemp(path.join(stateDir, '.authority-'));
  try {
    await fs.writeFile(path.join(work, 'authority.cnf'), authorityConfig());
    await openssl(['req', '-x509', '-new', ...ecKey, '-keyout', 'ca.key', '-out', 'ca.pem',
      '-days', '3650', '-config', 'authority.cnf'], work);
    await fs.rm(path.join(work, 'authority.cnf'));
    await fs.chmod(path.join(work, 'ca.key'), 0o600);
    await fs.chmod(path.join(work, 'ca.pem'), 0o644);
    await fs.chmod(work, 0o755);
    await fs.rename(work, dir);
  } catch (err) {
    await fs.rm(work, { recursive: true, force: true });
    if (!['EEXIST', 'ENOTEMPTY'].includes(err.code)) throw err;
  }
  return readAuthority(dir);
}

// A certificate for localhost, 127.0.0.1 and ::1, signed by the authority; kept in memory only.
export async function issueServerCertificate(authority) {
  const work = await fs.mkdtemp(path.join(os.tmpdir(), 'qm-studio-cert-'));
  try {
    await fs.writeFile(path.join(work, 'server.cnf'), serverConfig);
    await openssl(['req', '-new', ...ecKey, '-keyout', 'key.pem', '-out', 'server.csr',
      '-config', 'server.cnf'], work);
    await openssl(['x509', '-req', '-in', 'server.csr', '-CA', authority.certPath,
      '-CAkey', authority.keyPath, '-set_serial', `0x${randomBytes(12).toString('hex')}`,
      '-days', '30', '-extfile', 'server.cnf', '-extensions', 'server', '-out', 'cert.pem'], work);
    return {
      key: await fs.readFile(path.join(work, 'key.pem'), 'utf8'),
      cert: await fs.readFile(path.join(work, 'cert.pem'), 'utf8'),
    };
  } finally {
    await fs.rm(work, { recursive: true, force: true });
  }
}

// The stand-in's test authority and the server certificate it signs, made with the openssl CLI.
//
// Both are kept across runs: the authority in <state>/authority, because local builds compile
// its certificate into the launcher's roots, and the server certificate in <state>/server,
// because local builds also compile that exact certificate into the web view's trust (the web
// view can be told to trust a certificate for a host, not an authority).
import { execFile } from 'node:child_process';
import { X509Certificate, createPrivateKey, randomBytes } from 'node:crypto';
import fs from 'node:fs/promises';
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

const dayMs = 86_400_000;

function expiresSoon(cert) {
  return Date.parse(cert.validTo) < Date.now() + dayMs;
}

async function readAuthority(dir) {
  const certPath = path.join(dir, 'ca.pem');
  const keyPath = path.join(dir, 'ca.key');
  const certPem = await fs.readFile(certPath, 'utf8');
  const keyPem = await fs.readFile(keyPath, 'utf8');
  const cert = new X509Certificate(certPem);
  if (!cert.ca || !cert.checkPrivateKey(createPrivateKey(keyPem))) {
    throw new Error(`${dir} does not hold a usable test authority; delete the folder to make a new one`);
  }
  if (expiresSoon(cert)) {
    throw new Error(`the test authority in ${dir} has expired; delete the folder to make a new one`);
  }
  return { certPath, keyPath, certPem, cert };
}

async function exists(file) {
  return fs.access(file).then(() => true, () => false);
}

// Several test processes may start against one state folder at once: each makes the folder's
// files in a private folder (`make(work)`) and renames it into place; the first rename wins.
async function ensureKeptFolder(stateDir, name, marker, make) {
  const dir = path.join(stateDir, name);
  if (await exists(path.join(dir, marker))) return dir;

  await fs.mkdir(stateDir, { recursive: true });
  const work = await fs.mkdtemp(path.join(stateDir, `.${name}-`));
  try {
    await make(work);
    await fs.chmod(work, 0o755);
    await fs.rename(work, dir);
  } catch (err) {
    await fs.rm(work, { recursive: true, force: true });
    if (!['EEXIST', 'ENOTEMPTY'].includes(err.code)) throw err;
  }
  return dir;
}

export async function ensureAuthority(stateDir) {
  const dir = await ensureKeptFolder(stateDir, 'authority', 'ca.pem', async (work) => {
    await fs.writeFile(path.join(work, 'authority.cnf'), authorityConfig());
    await openssl(['req', '-x509', '-new', ...ecKey, '-keyout', 'ca.key', '-out', 'ca.pem',
      '-days', '3650', '-config', 'authority.cnf'], work);
    await fs.rm(path.join(work, 'authority.cnf'));
    await fs.chmod(path.join(work, 'ca.key'), 0o600);
    await fs.chmod(path.join(work, 'ca.pem'), 0o644);
  });
  return readAuthority(dir);
}

async function readServerCertificate(dir, authority) {
  const certPath = path.join(dir, 'cert.pem');
  const cert = await fs.readFile(certPath, 'utf8');
  const key = await fs.readFile(path.join(dir, 'key.pem'), 'utf8');
  const x509 = new X509Certificate(cert);
  // A certificate of an authority since replaced would be refused by every client.
  if (!x509.checkIssued(authority.cert) || !x509.verify(authority.cert.publicKey)
      || !x509.checkPrivateKey(createPrivateKey(key))) {
    throw new Error(`${dir} does not hold a server certificate of the test authority; delete the state folder to start over`);
  }
  if (expiresSoon(x509)) {
    throw new Error(`the server certificate in ${dir} has expired; delete the state folder to start over`);
  }
  return { certPath, cert, key };
}

// The one server certificate for localhost, 127.0.0.1 and ::1, signed by the authority and
// made with it on first use.
export async function ensureServerCertificate(stateDir) {
  const authority = await ensureAuthority(stateDir);
  const dir = await ensureKeptFolder(stateDir, 'server', 'cert.pem', async (work) => {
    await fs.writeFile(path.join(work, 'server.cnf'), serverConfig);
    await openssl(['req', '-new', ...ecKey, '-keyout', 'key.pem', '-out', 'server.csr',
      '-config', 'server.cnf'], work);
    await openssl(['x509', '-req', '-in', 'server.csr', '-CA', authority.certPath,
      '-CAkey', authority.keyPath, '-set_serial', `0x${randomBytes(12).toString('hex')}`,
      '-days', '3650', '-extfile', 'server.cnf', '-extensions', 'server', '-out', 'cert.pem'], work);
    await fs.rm(path.join(work, 'server.cnf'));
    await fs.rm(path.join(work, 'server.csr'));
    await fs.chmod(path.join(work, 'key.pem'), 0o600);
    await fs.chmod(path.join(work, 'cert.pem'), 0o644);
  });
  return { authority, ...(await readServerCertificate(dir, authority)) };
}

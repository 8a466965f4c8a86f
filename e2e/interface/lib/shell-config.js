// Reads what the page's policy and the fake shell's grants come from: the shell
// configuration file that the launcher itself embeds.
import { readFileSync } from 'node:fs';
import { SHELL_CONFIG } from './paths.js';

export function readShellConfig(file = SHELL_CONFIG) {
  return JSON.parse(readFileSync(file, 'utf8'));
}

// The policy the shell sends with its page: the configured directives with the development
// sources added (as in a local build), and the API server's placeholder naming `apiServer`.
export function pagePolicy(config, { apiServer }) {
  const security = config.app.security;
  const directives = security.csp.map(([name, sources]) => [name, [...sources]]);
  for (const [name, sources] of security.devCsp ?? []) {
    const target = directives.find(([existing]) => existing === name);
    if (target) target[1].push(...sources);
    else directives.push([name, [...sources]]);
  }
  return directives
    .map(([name, sources]) => [name, ...sources.map((s) => s.replaceAll('@QM_API_SERVER@', apiServer))].join(' '))
    .join('; ');
}

// The shell operations granted to the main window.
export function grantedOperations(config) {
  return config.app.security.capabilities
    .filter((capability) => capability.windows.includes('main'))
    .flatMap((capability) => capability.permissions);
}

// The demo accounts of the stand-in's account service: a plain player, an admin, and an
// account that has never had a password and signs in only through the browser. Their
// passwords are the ones named here; the account store keeps only their digests. `owns`
// lists the games each has bought; an admin owns every game whatever the list says.
export const demoPasswords = {
  player: 'moss-and-tide-1',
  admin: 'lantern-keeper-2',
};

export const demoAccounts = [
  {
    id: 'u-1001',
    username: 'player',
    displayName: 'Demo Player',
    email: 'player@quillmarsh.test',
    emailVerified: true,
    avatarUrl: '',
    createdAt: 1767225600,
    identities: [],
    admin: false,
    owns: ['moss-harbor', 'tidewright'],
  },
  {
    id: 'u-1002',
    username: 'admin',
    displayName: 'Studio Admin',
    email: 'admin@quillmarsh.test',
    emailVerified: true,
    avatarUrl: '',
    createdAt: 1764547200,
    identities: [],
    admin: true,
    owns: [],
  },
  {
    id: 'u-1003',
    username: 'wanderer',
    displayName: 'Browser Wanderer',
    email: 'wanderer@quillmarsh.test',
    emailVerified: true,
    avatarUrl: '',
    createdAt: 1769904000,
    identities: [{ provider: 'google', email: 'wanderer@quillmarsh.test', linkedAt: 1769904000 }],
    admin: false,
    owns: ['moss-harbor', 'tidewright'],
  },
];

// Tokens the account service never issued (tests make up their own) own every game but
// these, so that a refusal for a game not bought can be met without signing in.
export const unboughtByOtherTokens = ['ember-vale'];

// Whom a device sign-in signs in unless a control call names someone else.
export const deviceAccount = 'wanderer';

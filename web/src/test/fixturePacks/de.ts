// A German pack with one text deliberately empty and most keys missing.
export default {
  'common.play': '',
  'common.pause': 'Pausieren',
  'nav.updates_one': 'one: {count}',
  'nav.updates_other': 'other: {count}',
};

export default {
  'common.play': 'Jouer',
  'nav.updates_one': 'one: {count}',
  'nav.updates_other': 'other: {count}',
};

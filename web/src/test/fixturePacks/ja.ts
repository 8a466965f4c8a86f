export default {
  'nav.updates_other': 'other: {count}',
};

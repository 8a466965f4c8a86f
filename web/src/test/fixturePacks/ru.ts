// Every plural category Russian uses, each text marked with its category.
export default {
  'common.play': 'Играть',
  'nav.updates_one': 'one: {count}',
  'nav.updates_few': 'few: {count}',
  'nav.updates_many': 'many: {count}',
  'nav.updates_other': 'other: {count}',
};

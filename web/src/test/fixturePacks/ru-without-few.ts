// A Russian pack that lacks the `few` text of one message and a whole other message.
export default {
  'nav.updates_one': 'one: {count}',
  'nav.updates_many': 'many: {count}',
  'nav.updates_other': 'other: {count}',
};

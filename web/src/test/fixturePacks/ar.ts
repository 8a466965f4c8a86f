export default {
  'common.play': 'تشغيل',
  'nav.updates_other': 'other: {count}',
};

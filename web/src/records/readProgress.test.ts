import { describe, expect, it } from 'vitest';
import { readProgress } from './readProgress';

const payload = {
  gameId: 'ember-trail',
  phase: 'done',
  doneBytes: 2048,
  totalBytes: 2048,
  speedBps: 0,
  file: '',
  message: null,
  code: null,
  outcome: { kind: 'updated', version: '1.2.0', changed: 1, bytes: 2048 },
};

describe('readProgress', () => {
  it('keeps a native payload as it was sent', () => {
    expect(readProgress(payload)).toEqual(payload);
  });

  it("reads the preview's reports, which leave out code and outcome, with both null", () => {
    const { code: _code, outcome: _outcome, ...preview } = payload;
    expect(readProgress({ ...preview, phase: 'downloading' })).toMatchObject({
      phase: 'downloading',
      code: null,
      outcome: null,
    });
  });

  it.each([
    { sent: null, why: 'null is no payload' },
    { sent: [payload], why: 'a list is no payload' },
    { sent: { ...payload, gameId: 5 }, why: 'without a text game id no entry can be kept' },
    { sent: { ...payload, phase: 'exploding' }, why: 'an unknown phase cannot be shown or acted on' },
    { sent: { ...payload, phase: null }, why: 'a phase must be text' },
  ])('drops $sent: $why', ({ sent }) => {
    expect(readProgress(sent)).toBeNull();
  });

  it.each([
    { field: 'doneBytes', sent: '1024', read: 0, why: 'a number in quotes is no number' },
    { field: 'speedBps', sent: JSON.parse('-1e400'), read: 0, why: 'JSON overflows to -Infinity' },
    { field: 'file', sent: ['a'], read: '', why: 'a list is no file name' },
    { field: 'message', sent: { text: 'x' }, read: null, why: 'an object message shows the default text' },
    { field: 'message', sent: 'Disk full', read: 'Disk full', why: 'the native sentence is kept' },
    { field: 'code', sent: 'not_owned', read: 'not_owned', why: 'a known code is kept' },
    { field: 'code', sent: 'NOT_OWNED', read: null, why: 'codes are compared exactly' },
    { field: 'outcome', sent: 'updated', read: null, why: 'a text is no outcome' },
    { field: 'outcome', sent: { kind: 'exploded' }, read: null, why: 'an unknown kind is no outcome' },
  ])('reads $field sent as $sent as $read: $why', ({ field, sent, read }) => {
    expect(readProgress({ ...payload, [field]: sent })).toMatchObject({ [field]: read });
  });

  it('reads outcome fields of the wrong kind as their empty values', () => {
    const outcome = { kind: 'repaired', version: 3, changed: '2', bytes: null };
    expect(readProgress({ ...payload, outcome })?.outcome).toEqual({
      kind: 'repaired',
      version: '',
      changed: 0,
      bytes: 0,
    });
  });
});

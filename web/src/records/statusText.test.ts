import { describe, expect, it } from 'vitest';
import { translate } from '../i18n';
import { testEntry, testGame, testInstalled, testLibrary } from '../test/testRecords';
import { badgeText, completionText, phaseText } from './statusText';
import type { ProgressEntry, SyncOutcome, SyncProgress } from './types';

describe('phaseText', () => {
  it.each([
    { entry: testEntry('queued'), text: translate('common.queued'), why: 'waiting its turn' },
    { entry: testEntry('preparing', { totalBytes: 0 }), text: 'Getting the file list', why: 'no total yet' },
    { entry: testEntry('preparing', { totalBytes: 10 }), text: 'Checking files already on this PC', why: 'the total is known' },
    { entry: testEntry('downloading', { speedBps: 0, totalBytes: 10 }), text: '0 MB/s', why: 'no estimate while the speed is 0' },
    {
      entry: testEntry('downloading', { doneBytes: 0, totalBytes: 44040192 * 90, speedBps: 44040192 }),
      text: '42.0 MB/s, 2 min left',
      why: 'speed and time left',
    },
    { entry: testEntry('installing'), text: 'Putting the new files in place', why: 'placing files' },
    { entry: testEntry('paused'), text: translate('common.paused'), why: 'paused' },
    { entry: testEntry('error', { message: 'Disk full' }), text: 'Disk full', why: 'the native sentence as it stands' },
    { entry: testEntry('error', { message: null }), text: 'The download stopped', why: 'no sentence' },
    { entry: testEntry('done'), text: '', why: 'nothing to say' },
    { entry: testEntry('cancelled'), text: '', why: 'nothing to say' },
  ])('$entry.phase: $why', ({ entry, text }) => {
    expect(phaseText(entry)).toBe(text);
  });
});

describe('badgeText', () => {
  const game = testGame('g', { latestVersion: '1.0.3' });
  const library = (installedVersion: string | null, entry?: ProgressEntry) =>
    testLibrary({
      installed: new Map(installedVersion ? [['g', testInstalled('g', installedVersion)]] : []),
      progress: new Map(entry ? [['g', entry]] : []),
    });

  it.each([
    { library: library(null, testEntry('downloading', { doneBytes: 999, totalBytes: 1000 })), text: '99%', why: 'busy shows the percentage' },
    { library: library('1.0.3', testEntry('queued')), text: translate('common.queued'), why: 'queued' },
    { library: library('1.0.1', testEntry('paused')), text: translate('common.paused'), why: 'paused' },
    { library: library(null, testEntry('error')), text: translate('common.stopped'), why: 'stopped' },
    { library: library('1.0.1'), text: translate('common.update'), why: 'an update is waiting' },
    { library: library('1.0.3'), text: '', why: 'ready has no badge' },
    { library: library(null), text: '', why: 'available has no badge' },
  ])('$text: $why', ({ library, text }) => {
    expect(badgeText(game, library)).toBe(text);
  });
});

describe('completionText', () => {
  const done = (outcome: SyncOutcome | null, message: string | null = null): SyncProgress => ({
    gameId: 'g',
    phase: 'done',
    doneBytes: 0,
    totalBytes: 0,
    speedBps: 0,
    file: '',
    message,
    code: null,
    outcome,
  });
  const outcome = (kind: SyncOutcome['kind'], changed: number, bytes = 0): SyncOutcome => ({
    kind,
    version: '1.2.0',
    changed,
    bytes,
  });

  it.each([
    { payload: done(null, 'All set.'), text: 'All set.', why: 'no outcome: the message' },
    { payload: done(null, ''), text: 'Installed. Ready to play.', why: 'no outcome and an empty message' },
    { payload: done(null, null), text: 'Installed. Ready to play.', why: 'no outcome and no message' },
    { payload: done(outcome('installed', 12)), text: 'Ember is installed. Ready to play.', why: 'installed' },
    {
      payload: done(outcome('updated', 1, 2048)),
      text: 'Ember is updated to 1.2.0 (1 changed file, 2 KB).',
      why: 'one changed file in the singular',
    },
    {
      payload: done(outcome('updated', 3, 5452595)),
      text: 'Ember is updated to 1.2.0 (3 changed files, 5.2 MB).',
      why: 'several changed files',
    },
    { payload: done(outcome('verified', 0)), text: 'Ember: every file checked and correct.', why: 'verified' },
    { payload: done(outcome('repaired', 1)), text: 'Ember: 1 damaged or missing file restored.', why: 'repaired, singular' },
    { payload: done(outcome('repaired', 4)), text: 'Ember: 4 damaged or missing files restored.', why: 'repaired, plural' },
  ])('$text: $why', ({ payload, text }) => {
    expect(completionText(payload, 'Ember')).toBe(text);
  });
});

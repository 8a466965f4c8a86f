import { afterEach, describe, expect, it } from 'vitest';
import type { ProgressEntry } from '../../records/types';
import { cleanup, render } from '../../test/render';
import { testEntry } from '../../test/testRecords';
import { ProgressLine } from './ProgressLine';

afterEach(cleanup);

const MB = 1024 ** 2;

describe('ProgressLine', () => {
  it.each([
    { why: 'a paused download', entry: testEntry('paused', { doneBytes: 30 * MB, totalBytes: 100 * MB }), text: '30%, 30.0 MB of 100.0 MB. Paused', width: '30%' },
    {
      why: 'a failure with its message, line breaks kept',
      entry: testEntry('error', { doneBytes: 10 * MB, totalBytes: 40 * MB, message: 'Could not write a file:\nNo space left on device' }),
      text: '25%, 10.0 MB of 40.0 MB. Could not write a file:\nNo space left on device',
      width: '25%',
    },
    { why: 'a failure without a message', entry: testEntry('error', { totalBytes: 0 }), text: '0%, 0 MB of 0 MB. The download stopped', width: '0%' },
  ] as { why: string; entry: ProgressEntry; text: string; width: string }[])('$why', ({ entry, text, width }) => {
    const line = render(<ProgressLine progress={entry} />).container.querySelector('.progress-line')!;
    const paragraph = line.querySelector('p')!;
    expect([paragraph.textContent, paragraph.style.whiteSpace]).toEqual([text, 'pre-line']);
    const bar = line.querySelector('.bar') as HTMLElement;
    expect([bar.className, bar.getAttribute('aria-hidden'), (bar.firstElementChild as HTMLElement).style.width]).toEqual([
      `bar ${entry.phase}`,
      'true',
      width,
    ]);
  });
});

import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import type { ProgressEntry } from '../../records/types';
import { cleanup, render } from '../../test/render';
import { notingActions } from '../../test/testProfile';
import { testEntry, testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { RecentRow } from './RecentRow';

afterEach(cleanup);

const day = (seconds: number) => new Date(seconds * 1000).toLocaleDateString('en', { day: 'numeric', month: 'short', year: 'numeric' });

function showRow({ version = '1.0.3', installedAt = 1_767_225_600, phase = undefined as ProgressEntry['phase'] | undefined, listed = true } = {}) {
  const record = { ...testInstalled('moss', version), installedAt, sizeBytes: 5 * 1024 ** 2 };
  const library = testLibrary({
    games: listed ? [testGame('moss', { title: 'Moss Harbor', accent: '#22aa66' })] : [],
    installed: new Map([['moss', record]]),
    progress: phase ? new Map([['moss', testEntry(phase, { gameId: 'moss' })]]) : new Map(),
  });
  const { actions, asked } = notingActions();
  const { container } = render(
    <ul>
      <RecentRow record={record} library={library} actions={actions} />
    </ul>,
  );
  const row = container.querySelector('li.recent-row') as HTMLElement;
  const click = (selector: string) => act(() => (row.querySelector(selector) as HTMLElement).click());
  return { row, asked, click, action: row.querySelector(':scope > button.button')! };
}

describe('RecentRow', () => {
  it('shows the game in its accent with its version, size and install day; the cover opens it', () => {
    const { row, asked, click } = showRow();
    expect(row.style.getPropertyValue('--accent')).toBe('#22aa66');
    expect(row.querySelector('.recent-title')!.textContent).toBe('Moss Harbor');
    expect(row.querySelector('.recent-line')!.textContent).toBe(`Version 1.0.3 · 5.0 MB · Installed ${day(1_767_225_600)}`);
    expect(row.querySelector('button.recent-cover')!.getAttribute('aria-label')).toBe('Open Moss Harbor');
    click('button.recent-cover');
    expect(asked).toEqual(['open moss']);
  });

  it.each([
    { installedAt: 0, why: 'no install time' },
    { installedAt: 1e16, why: 'a time beyond any date' },
  ])('leaves the date out for $why', ({ installedAt }) => {
    expect(showRow({ installedAt }).row.querySelector('.recent-line')!.textContent).toBe('Version 1.0.3 · 5.0 MB');
  });

  it.each([
    { why: 'ready: Play, which launches', more: {}, face: 'Play', className: 'button primary small', asked: 'launch moss' },
    { why: 'an update waits: View', more: { version: '1.0.0' }, face: 'View', className: 'button ghost small', asked: 'open moss' },
    { why: 'queued', more: { phase: 'queued' as const }, face: 'View', className: 'button ghost small', asked: 'open moss' },
    { why: 'downloading', more: { phase: 'downloading' as const }, face: 'View', className: 'button ghost small', asked: 'open moss' },
    { why: 'paused', more: { phase: 'paused' as const }, face: 'View', className: 'button ghost small', asked: 'open moss' },
    { why: 'failed', more: { phase: 'error' as const }, face: 'View', className: 'button ghost small', asked: 'open moss' },
    { why: 'no longer listed, as its own record: ready', more: { listed: false }, face: 'Play', className: 'button primary small', asked: 'launch moss' },
  ])('$why', ({ more, face, className, asked: expected }) => {
    const { action, asked } = showRow(more);
    expect([action.textContent, action.className]).toEqual([face, className]);
    act(() => (action as HTMLElement).click());
    expect(asked).toEqual([expected]);
  });
});

import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Game, Library } from '../../records/types';
import { cleanup, render } from '../../test/render';
import { testEntry, testGame, testInstalled, testLibrary } from '../../test/testRecords';
import { StripCard } from './StripCard';

afterEach(cleanup);

const date = new Intl.DateTimeFormat('en', { year: 'numeric', month: 'short', day: 'numeric' }).format(new Date('2026-11-02T10:00:00Z'));
const notOwned = new Map<string, true>();

describe('StripCard', () => {
  it.each([
    { why: 'upcoming', game: { upcoming: 'Spring 2027' }, library: {}, meta: 'Puzzle · Spring 2027', status: ['strip-status queued', 'Soon'] },
    { why: 'in the library', game: {}, library: { installed: new Map([['g', testInstalled('g')]]) }, meta: 'Puzzle · Version 1.0.3', status: ['strip-status ready', 'In library'] },
    { why: 'an update', game: {}, library: { installed: new Map([['g', testInstalled('g', '0.9')]]) }, meta: 'Puzzle · Version 1.0.3', status: ['strip-status update', 'Update'] },
    { why: 'owned, not installed', game: {}, library: {}, meta: 'Puzzle · Version 1.0.3', status: ['strip-status available', 'Ready to install'] },
    { why: 'not owned', game: {}, library: { owned: notOwned }, meta: 'Puzzle · Version 1.0.3', status: ['strip-status available', 'Buy'] },
    { why: 'queued', game: {}, library: { progress: new Map([['g', testEntry('queued')]]) }, meta: 'Puzzle · Version 1.0.3', status: ['strip-status queued', 'Queued'] },
    { why: 'failed', game: { genre: '' }, library: { progress: new Map([['g', testEntry('error')]]) }, meta: 'Version 1.0.3', status: ['strip-status error', 'Stopped'] },
  ] as { why: string; game: Partial<Game>; library: Partial<Library>; meta: string; status: string[] }[])('$why: "$meta", $status', ({ game, library, meta, status }) => {
    const { container } = render(<StripCard game={testGame('g', { title: 'Ember Vale', ...game })} library={testLibrary(library)} onOpen={vi.fn()} />);
    expect(container.querySelector('.strip-meta')!.textContent).toBe(meta);
    const shown = container.querySelector('.strip-status')!;
    expect([shown.className, shown.textContent]).toEqual(status);
  });

  it('is one button that opens its game, reading title, details, date and status', () => {
    const onOpen = vi.fn();
    const { container } = render(<StripCard game={testGame('g', { title: 'Ember Vale' })} library={testLibrary()} onOpen={onOpen} />);
    const strip = container.querySelector<HTMLButtonElement>('button.strip')!;
    const read = [...strip.childNodes].filter((node) => !(node instanceof Element && node.getAttribute('aria-hidden') === 'true'));
    expect(read.map((node) => node.textContent).join('')).toBe(`Ember Vale Puzzle · Version 1.0.3 ${date} Ready to install`);
    expect(strip.querySelector('.strip-art')!.getAttribute('aria-hidden')).toBe('true');
    act(() => strip.click());
    expect(onOpen.mock.calls).toEqual([['g']]);
  });

  it.each([
    { why: 'no hero: the cover', heroUrl: '', cover: true, hero: false },
    { why: 'a hero picture instead of the cover', heroUrl: '/hero.jpg', cover: false, hero: true },
  ])('$why', ({ heroUrl, cover, hero }) => {
    const { container } = render(<StripCard game={testGame('g', { heroUrl })} library={testLibrary()} onOpen={vi.fn()} />);
    expect([Boolean(container.querySelector('.strip-art .cover')), Boolean(container.querySelector('.strip-art .hero-layer'))]).toEqual([cover, hero]);
  });

  it.each(['', 'not a date', '1999-12-31T00:00:00Z'])('shows no date for "%s"', (updatedAt) => {
    const { container } = render(<StripCard game={testGame('g', { updatedAt })} library={testLibrary()} onOpen={vi.fn()} />);
    expect(container.querySelector('.strip-date')!.textContent).toBe('');
  });
});

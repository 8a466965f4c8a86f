import { useEffect, useState } from 'react';
import { useTranslate } from '../../i18n';
import { formatDate } from '../../records/format';
import { readReleases } from '../../records/readReleases';
import type { Game, Release } from '../../records/types';
import { useBackend } from '../../state/useBackend';

export interface PatchNotesProps {
  game: Game;
  installedVersion?: string | undefined;
  title?: string | undefined;
  limit?: number | undefined;
}

// The answer is kept with the game it was asked for, so another game's list never shows.
interface Fetched {
  gameId: string;
  releases: Release[];
}

/** A game's release notes, newest first, with the releases newer than the installed one marked. */
export function PatchNotes({ game, installedVersion, title, limit = 3 }: PatchNotesProps) {
  const t = useTranslate();
  const backend = useBackend();
  const [fetched, setFetched] = useState<Fetched | null>(null);
  const [expanded, setExpanded] = useState(false);
  const { id, latestVersion } = game;

  useEffect(() => {
    let wanted = true;
    backend.fetchReleases(id).then(
      (answer) => {
        if (wanted) setFetched({ gameId: id, releases: readReleases(answer) });
      },
      // A failure is not shown: the game's own notes stand in.
      () => {
        if (wanted) setFetched({ gameId: id, releases: [] });
      },
    );
    return () => {
      wanted = false;
    };
  }, [backend, id, latestVersion]);

  const stored = fetched?.gameId === id ? fetched.releases : [];
  const entries: Release[] =
    stored.length > 0
      ? stored
      : game.releaseNotes !== ''
        ? [{ version: latestVersion, notes: game.releaseNotes, sizeBytes: game.sizeBytes, publishedAt: game.updatedAt }]
        : [];
  const installedAt = installedVersion === undefined ? -1 : entries.findIndex((entry) => entry.version === installedVersion);
  const shown = entries
    .map((entry, position) => ({ entry, isNew: installedAt > 0 && position < installedAt }))
    .filter(({ entry }) => entry.notes.trim() !== '');
  if (shown.length === 0) return null;
  const listed = expanded ? shown : shown.slice(0, limit);

  return (
    <section className="patch-notes">
      <h2>{title ?? t('patch.title')}</h2>
      <ol>
        {listed.map(({ entry, isNew }, i) => {
          const latest = entry.version === latestVersion;
          return (
            <li key={i} className={isNew ? 'new' : undefined}>
              <div className="patch-head">
                <b>{t('common.version', { version: entry.version })}</b>
                {latest && <> <span className="tag">{t('common.latest')}</span></>}
                {isNew && !latest && <> <span className="tag">{t('common.notInstalled')}</span></>}
                {entry.version === installedVersion && <> <span className="tag quiet">{t('common.installed')}</span></>}{' '}
                <span className="patch-date">{formatDate(entry.publishedAt)}</span>
              </div>
              <p className="patch-text" style={{ whiteSpace: 'pre-line' }}>
                {entry.notes}
              </p>
            </li>
          );
        })}
      </ol>
      {shown.length > limit && (
        <button type="button" className="button ghost small" aria-expanded={expanded} onClick={() => setExpanded(!expanded)}>
          {expanded ? t('patch.showFewer') : t('patch.showAll', { count: shown.length })}
        </button>
      )}
    </section>
  );
}

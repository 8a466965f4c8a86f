import { isObject, listOf, numberField, textField } from './fields';
import type { Release } from './types';

// The `fetch_releases` answer, newest first as the server sent it.
export function readReleases(value: unknown): Release[] {
  const releases: Release[] = [];
  for (const entry of listOf(value)) {
    if (!isObject(entry)) continue;
    releases.push({
      version: textField(entry, 'version'),
      notes: textField(entry, 'notes'),
      sizeBytes: numberField(entry, 'sizeBytes'),
      publishedAt: textField(entry, 'publishedAt'),
    });
  }
  return releases;
}

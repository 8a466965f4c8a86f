import { field, isObject } from './fields';

// The bytes an update downloads, from the `update_size` answer; null when the answer does
// not say, so that the size stays unknown instead of reading as nothing to download.
export function readDownloadBytes(value: unknown): number | null {
  if (!isObject(value)) return null;
  const bytes = field(value, 'downloadBytes');
  return typeof bytes === 'number' && Number.isFinite(bytes) && bytes >= 0 ? bytes : null;
}

import { useId } from 'react';
import { useTranslate } from '../../i18n';
import { formatBytes } from '../../records/format';
import type { Game } from '../../records/types';
import { Icon } from '../Icon';

interface UpdateBannerProps {
  pending: readonly Game[];
  // What the updates download together, or null while a size is unknown.
  total: number | null;
  onUpdateAll(): void;
}

/** The note above the library that updates wait, with one button for all of them. */
export function UpdateBanner({ pending, total, onUpdateAll }: UpdateBannerProps) {
  const t = useTranslate();
  const titleId = useId();
  if (pending.length === 0) return null;
  const one = pending.length === 1;
  return (
    <section className="update-banner" aria-labelledby={titleId}>
      <Icon name="download" />
      <div className="update-banner-text">
        <strong id={titleId}>
          {one ? t('lib.updateReadyFor', { title: pending[0]!.title }) : t('lib.updatesReady', { count: pending.length })}
        </strong>
        <p>
          {total !== null && `${t('lib.toDownload', { size: formatBytes(total) })} `}
          {t('lib.onlyChanged')}
        </p>
      </div>
      <button type="button" className="button primary" onClick={() => onUpdateAll()}>
        {t(one ? 'common.update' : 'common.updateAll')}
      </button>
    </section>
  );
}

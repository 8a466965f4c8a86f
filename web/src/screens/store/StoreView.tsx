import { useTranslate } from '../../i18n';
import type { StoreViewProps } from '../props';
import { StoreHome } from './StoreHome';

/** The store's home, or what stands in its place while there is nothing to show. A load
 *  that finds games already listed keeps them on screen. */
export function StoreView({ catalogue, library, actions, onRetry, onLibrary }: StoreViewProps) {
  const t = useTranslate();
  if (catalogue.state === 'loading' && library.games.length === 0) {
    return (
      <section className="page store-state">
        <p className="quiet">{t('store.loading')}</p>
      </section>
    );
  }
  if (catalogue.state === 'offline') {
    return (
      <section className="page store-state">
        <h1>{t('nav.store')}</h1>
        <p>{t('store.offline', { reason: catalogue.reason })}</p>
        <div className="actions">
          <button type="button" className="button primary" onClick={onRetry}>
            {t('common.tryAgain')}
          </button>
          <button type="button" onClick={onLibrary}>
            {t('common.openLibrary')}
          </button>
        </div>
      </section>
    );
  }
  if (library.games.length === 0 && library.upcoming.length === 0) {
    return (
      <section className="page store-state">
        <h1>{t('nav.store')}</h1>
        <p>{t('store.empty')}</p>
        <div className="actions">
          <button type="button" onClick={onRetry}>
            {t('common.refresh')}
          </button>
        </div>
      </section>
    );
  }
  return <StoreHome library={library} actions={actions} />;
}

import type { CSSProperties } from 'react';
import { localeNumber, useTranslate } from '../../i18n';
import { formatBytes, progressPercent } from '../../records/format';
import { isOwned, libraryState } from '../../records/gameState';
import type { Actions, Game, Library } from '../../records/types';
import { Icon, type IconName } from '../Icon';

export interface ActionButtonProps {
  game: Game;
  library: Library;
  actions: Actions;
  large?: boolean | undefined;
}

interface Face {
  label: string;
  note?: string | undefined;
  extra?: string;
  title?: string;
  icon?: IconName;
  fill?: number;
  onClick?(): void;
}

/** A game's one main button: its face and what it does follow the game's state. */
export function ActionButton({ game, library, actions, large = false }: ActionButtonProps) {
  const t = useTranslate();
  const face = ((): Face => {
    if (game.upcoming) return { label: game.upcoming, extra: 'queued', title: t('action.notOut') };
    const state = libraryState(game, library);
    if (!isOwned(library, game.id) && (state === 'available' || state === 'update' || state === 'error')) {
      const price = game.priceNow;
      return {
        label: price === 0 ? t('action.getFree') : t('store.buy'),
        note:
          price === undefined || price === 0
            ? undefined
            : localeNumber(price, { style: 'currency', currency: 'LKR', minimumFractionDigits: 0, maximumFractionDigits: 0 }),
        title: t('action.buyTitle'),
        icon: 'cart',
        onClick: () => actions.buy(game),
      };
    }
    const install = () => actions.install(game);
    switch (state) {
      case 'ready':
        return { label: t('common.play'), extra: 'play', icon: 'play', onClick: () => actions.launch(game) };
      case 'update': {
        const size = library.updateSizes.get(game.id);
        const note = size === undefined ? undefined : formatBytes(size);
        return { label: t('common.update'), note, icon: 'download', onClick: install };
      }
      case 'queued':
        return { label: t('common.queued'), extra: 'queued', title: t('action.queuedTitle') };
      case 'busy': {
        const entry = library.progress.get(game.id);
        const percent = entry ? progressPercent(entry) : 0;
        return {
          label: t('action.pausePercent', { percent }),
          extra: 'working',
          fill: percent,
          onClick: () => actions.pause(game.id),
        };
      }
      case 'paused':
        return { label: t('common.resume'), onClick: install };
      case 'error':
        return { label: t('common.tryAgain'), onClick: install };
      default:
        return { label: t('common.install'), icon: 'download', onClick: install };
    }
  })();

  const className = ['button', 'primary', large ? 'large' : '', face.extra ?? ''].filter(Boolean).join(' ');
  return (
    <button
      type="button"
      className={className}
      disabled={!face.onClick}
      title={face.title}
      onClick={face.onClick}
    >
      {face.fill !== undefined && (
        <span className="button-fill" aria-hidden="true" style={{ width: `${face.fill}%` } as CSSProperties} />
      )}
      {large && face.icon && <Icon name={face.icon} />}
      <span className="button-label">{face.label}</span>
      {face.note && (
        <>
          {' '}
          <span className="button-note">{face.note}</span>
        </>
      )}
    </button>
  );
}

import { useEffect, useId, useRef, useState, type KeyboardEvent } from 'react';
import { useTranslate } from '../../i18n';
import { gameState } from '../../records/gameState';
import type { Actions, Game, Library } from '../../records/types';
import { Icon } from '../Icon';

interface ManageMenuProps {
  game: Game;
  library: Library;
  actions: Actions;
}

interface Entry {
  key: string;
  label: string;
  danger?: boolean;
  // The arming entry keeps the menu open; every other one runs and closes it.
  arms?: boolean;
  run(): void;
}

/** The gear beside a library game's main button and its menu: leave the queue, cancel a
 *  download, repair or uninstall. Uninstalling takes a second, confirming choice. */
export function ManageMenu({ game, library, actions }: ManageMenuProps) {
  const t = useTranslate();
  const [open, setOpen] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const wrapper = useRef<HTMLDivElement>(null);
  const gear = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLUListElement>(null);
  const menuId = useId();

  const installed = library.installed.has(game.id);
  const entry = library.progress.get(game.id);
  const state = gameState(game, library.installed.get(game.id), entry);
  const canUninstall = installed && (state === 'ready' || state === 'update');

  // An armed uninstall must not outlive the state it was armed in: once a sync takes the
  // game up, coming back to "ready" asks again.
  if (confirming && !canUninstall) setConfirming(false);

  const entries: Entry[] = [];
  if (state === 'queued') {
    entries.push({ key: 'dequeue', label: t('lib.removeFromQueue'), run: () => actions.dequeue(game.id) });
  }
  if ((state === 'busy' && entry?.phase !== 'installing') || state === 'paused' || state === 'error') {
    entries.push({ key: 'cancel', label: t('lib.cancelDownload'), run: () => actions.cancel(game.id) });
  }
  if (canUninstall) {
    entries.push({ key: 'repair', label: t('lib.repair'), run: () => actions.repair(game) });
    entries.push(
      confirming
        ? { key: 'uninstall', label: t('lib.confirmUninstall', { title: game.title }), danger: true, run: () => actions.uninstall(game) }
        : { key: 'uninstall', label: t('lib.uninstall'), arms: true, run: () => setConfirming(true) },
    );
  }
  const shown = open && entries.length > 0;
  if (open && entries.length === 0) setOpen(false);

  // Every way of closing drops an armed uninstall.
  const close = (refocus: boolean) => {
    setOpen(false);
    setConfirming(false);
    if (refocus) gear.current?.focus();
  };

  useEffect(() => {
    if (!shown) return;
    const onPress = (event: MouseEvent) => {
      if (!wrapper.current?.contains(event.target as Node)) {
        setOpen(false);
        setConfirming(false);
      }
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [shown]);

  // Opening moves the focus into the menu, as a menu button does.
  useEffect(() => {
    if (shown) menu.current?.querySelector<HTMLButtonElement>('[role="menuitem"]')?.focus();
  }, [shown]);

  if (entries.length === 0) return null;

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (!shown) return;
    const items = [...(menu.current?.querySelectorAll<HTMLButtonElement>('[role="menuitem"]') ?? [])];
    const at = items.indexOf(document.activeElement as HTMLButtonElement);
    const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
    if (event.key === 'Escape') {
      event.preventDefault();
      close(true);
    } else if (event.key === 'Tab') {
      // Focus moving on leaves the menu behind, closed, as a menu button's menu does.
      close(false);
    } else if (step !== undefined && items.length > 0) {
      event.preventDefault();
      items[(at + step + items.length) % items.length]?.focus();
    } else if (event.key === 'Home' || event.key === 'End') {
      event.preventDefault();
      items[event.key === 'Home' ? 0 : items.length - 1]?.focus();
    }
  };

  return (
    <div className="manage" ref={wrapper} onKeyDown={onKeyDown}>
      <button
        ref={gear}
        type="button"
        className="manage-gear"
        aria-label={t('lib.manage')}
        // The open menu is in the tooltip's place.
        title={shown ? undefined : t('lib.manage')}
        aria-haspopup="menu"
        aria-expanded={shown}
        aria-controls={shown ? menuId : undefined}
        onClick={() => (shown ? close(false) : setOpen(true))}
      >
        <Icon name="gear" />
      </button>
      {shown && (
        <ul ref={menu} className="manage-menu" role="menu" id={menuId} aria-label={t('lib.manage')}>
          {entries.map((item) => (
            <li key={item.key} role="none">
              <button
                type="button"
                role="menuitem"
                className={item.danger ? 'danger' : undefined}
                onClick={() => {
                  item.run();
                  if (!item.arms) close(true);
                }}
              >
                {item.label}
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

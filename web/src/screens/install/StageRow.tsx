import { useTranslate } from '../../i18n';
import { Icon } from '../Icon';
import { stageKeys } from './installView';

interface StageRowProps {
  // Index of the current stage.
  current: number;
  done: boolean;
}

/** The five stages in order: those passed carry a check, the current one its number (a check
 *  once the game is ready), the rest their numbers. */
export function StageRow({ current, done }: StageRowProps) {
  const t = useTranslate();
  return (
    <ol className="install-stages" aria-label={t('inst.progress')}>
      {stageKeys.map((key, i) => {
        const state = i < current ? 'past' : i === current ? 'now' : 'next';
        const checked = i < current || (done && i === current);
        return (
          <li key={key} className={`stage ${state}`} aria-current={i === current ? 'step' : undefined}>
            <span className="stage-dot" aria-hidden="true">
              {checked ? <Icon name="check" /> : i + 1}
            </span>
            <span className="stage-name">{t(key)}</span>
          </li>
        );
      })}
    </ol>
  );
}

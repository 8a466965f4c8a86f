import { useTranslate } from '../../i18n';
import { Field } from './Field';

interface EmailFieldProps {
  id: string;
  email: string;
  onEmail(email: string): void;
  invalid: boolean;
}

/** The e-mail field of the create and reset panels, which share what was typed in it. */
export function EmailField({ id, email, onEmail, invalid }: EmailFieldProps) {
  const t = useTranslate();
  return (
    <Field
      id={id}
      label={t('common.email')}
      type="email"
      value={email}
      onChange={(event) => onEmail(event.target.value)}
      autoComplete="email"
      spellCheck={false}
      invalid={invalid}
    />
  );
}

import type { FormFailure } from './formError';

export interface CreateForm {
  password: string;
  confirm: string;
  termsAccepted: boolean;
}

// The checks made before an account is asked for, in order; the first that fails stops the
// request. The user name and the e-mail are the server's to judge.
export function createFailure(form: CreateForm, t: (key: string) => string): FormFailure | null {
  if (form.password === '') return { message: t('auth.choosePassword'), field: 'password' };
  if (form.confirm !== form.password) return { message: t('auth.mismatch'), field: 'confirm' };
  if (!form.termsAccepted) return { message: t('auth.acceptTerms'), field: 'terms' };
  return null;
}

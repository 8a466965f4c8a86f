import { ApiError } from '../../account';
import { errorText } from '../../records/errorText';

// What a form shows of a failure: the account client's own errors name the field they
// belong to; anything else is shown as its text, against no field.
export interface FormFailure {
  message: string;
  field?: string | undefined;
}

export function formError(error: unknown): FormFailure {
  if (error instanceof ApiError) return { message: error.message, field: error.field };
  return { message: errorText(error) };
}

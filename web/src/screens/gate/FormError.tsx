import type { FormFailure } from './formError';

/** The form's failure, announced as it appears; nothing when there is none. */
export function FormError({ error }: { error: FormFailure | null }) {
  if (!error) return null;
  return (
    <p className="form-error" role="alert">
      {error.message}
    </p>
  );
}

import type { ReactNode } from 'react';

interface AuthFormProps {
  kicker: string;
  title: string;
  // Left out where the text under the title changes with the form's state.
  lede?: string;
  onSubmit(): void;
  children: ReactNode;
}

/** One of the gate's forms: the browser's own checks are off, as each form checks its input itself. */
export function AuthForm({ kicker, title, lede, onSubmit, children }: AuthFormProps) {
  return (
    <form
      className="auth-form"
      noValidate
      onSubmit={(event) => {
        event.preventDefault();
        onSubmit();
      }}
    >
      <p className="auth-kicker">{kicker}</p>
      <h1>{title}</h1>
      {lede !== undefined && <p className="auth-lede">{lede}</p>}
      {children}
    </form>
  );
}

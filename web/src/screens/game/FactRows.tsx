export interface Fact {
  label: string;
  value: string;
}

/** Label and value rows; a row without a value is left out. */
export function FactRows({ className, facts }: { className: string; facts: readonly Fact[] }) {
  return (
    <dl className={className}>
      {facts
        .filter((fact) => fact.value !== '')
        .map((fact) => (
          <div key={fact.label}>
            <dt>{fact.label}</dt>
            <dd>{fact.value}</dd>
          </div>
        ))}
    </dl>
  );
}

export interface Fact {
  label: string;
  value: string;
  // A path reads from left to right; any other value takes its direction from its text.
  path?: boolean;
}

/** Label and value rows; a row without a value is left out. Each value keeps its own
 *  direction, while the row itself follows the page's. */
export function FactRows({ className, facts }: { className: string; facts: readonly Fact[] }) {
  return (
    <dl className={className}>
      {facts
        .filter((fact) => fact.value !== '')
        .map((fact) => (
          <div key={fact.label}>
            <dt>{fact.label}</dt>
            <dd>
              <bdi dir={fact.path ? 'ltr' : undefined}>{fact.value}</bdi>
            </dd>
          </div>
        ))}
    </dl>
  );
}

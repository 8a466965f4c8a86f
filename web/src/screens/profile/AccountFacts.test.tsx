import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render } from '../../test/render';
import { testAccount } from '../../test/testProfile';
import { AccountFacts } from './AccountFacts';

afterEach(cleanup);

const factsOf = (more: Record<string, unknown>) => {
  const { container } = render(<AccountFacts account={testAccount(more)} />);
  const facts = [...container.querySelectorAll('dl.facts > .fact')];
  return {
    rows: facts.map((f) => [f.querySelector('dt')!.textContent, f.querySelector('dd')!.textContent]),
    pill: container.querySelector('.pill')?.className ?? null,
  };
};

describe('AccountFacts', () => {
  it.each([
    { why: 'a verified e-mail', more: { emailVerified: true }, email: 'player@quillmarsh.test Verified', pill: 'pill ok' },
    { why: 'an e-mail not verified', more: { emailVerified: false }, email: 'player@quillmarsh.test Not verified', pill: 'pill warn' },
    { why: 'no e-mail, and so no pill', more: { email: '', emailVerified: true }, email: 'No email on file', pill: null },
  ])('$why', ({ more, email, pill }) => {
    const shown = factsOf(more);
    expect(shown.rows.slice(0, 2)).toEqual([
      ['Email', email],
      ['Username', 'player'],
    ]);
    expect(shown.pill).toBe(pill);
  });

  it.each([
    { createdAt: 1_767_225_600, joined: true },
    { createdAt: 0, joined: false },
    { createdAt: 1e16, joined: false },
  ])('created at $createdAt: a "Joined" row $joined', ({ createdAt, joined }) => {
    const day = new Date(createdAt * 1000).toLocaleDateString('en', { day: 'numeric', month: 'short', year: 'numeric' });
    expect(factsOf({ createdAt }).rows[2]).toEqual(joined ? ['Joined', day] : undefined);
  });
});

// Removes every block comment: each shortest stretch from "/*" to the next "*/". A "/*"
// with no "*/" after it is no comment and stays, and neither can any later one be, so
// the scan ends there: one pass, where a lazy pattern would rescan the rest of the text
// from every unclosed "/*".
export function stripBlockComments(source: string): string {
  const parts: string[] = [];
  let from = 0;
  for (;;) {
    const open = source.indexOf('/*', from);
    if (open < 0) break;
    const close = source.indexOf('*/', open + 2);
    if (close < 0) break;
    parts.push(source.slice(from, open));
    from = close + 2;
  }
  parts.push(source.slice(from));
  return parts.join('');
}

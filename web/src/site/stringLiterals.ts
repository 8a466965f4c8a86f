// Double-quoted string literals as the website's script writes them: any run of
// characters that are neither a quote nor a backslash, or a backslash and one character
// other than a line break, between two quotes.

const QUOTE = 0x22;
const BACKSLASH = 0x5c;

function isLineBreak(code: number): boolean {
  return code === 0x0a || code === 0x0d || code === 0x2028 || code === 0x2029;
}

// Finds the literals of one stretch of text, `text` from `start` up to `end`. Where a scan
// goes from a given character on does not depend on the quote it started from, so the
// characters a failed scan stepped on are remembered and a later scan that steps on one
// fails there too. A pattern would rescan the rest of a run of escaped quotes from each
// of them; this way no character is scanned more than a few times.
export class LiteralScanner {
  private failed: Uint8Array | undefined;

  constructor(
    private readonly text: string,
    private readonly start: number,
    private readonly end: number,
  ) {}

  // The index just past the closing quote of the literal that opens at `quote`, or -1.
  closeOf(quote: number): number {
    let at = quote + 1;
    while (at < this.end && !this.failed?.[at - this.start]) {
      const code = this.text.charCodeAt(at);
      if (code === QUOTE) return at + 1;
      if (code !== BACKSLASH) at += 1;
      else if (at + 1 < this.end && !isLineBreak(this.text.charCodeAt(at + 1))) at += 2;
      else break;
    }
    this.markFailed(quote + 1, at);
    return -1;
  }

  // The first literal at or after `from` that closes, as [opening quote, index past it].
  next(from: number): [number, number] | null {
    let at = from;
    for (;;) {
      const quote = this.text.indexOf('"', at);
      if (quote < 0 || quote >= this.end) return null;
      const close = this.closeOf(quote);
      if (close >= 0) return [quote, close];
      at = quote + 1;
    }
  }

  private markFailed(from: number, to: number): void {
    this.failed ??= new Uint8Array(this.end - this.start);
    let at = from;
    while (at < to) {
      this.failed[at - this.start] = 1;
      at += this.text.charCodeAt(at) === BACKSLASH ? 2 : 1;
    }
  }
}

// JSON's string rules decide what a literal means; a raw line break or an escape JSON
// does not know makes it unreadable (null).
export function decodeLiteral(literal: string): string | null {
  try {
    const value: unknown = JSON.parse(literal);
    return typeof value === 'string' ? value : null;
  } catch {
    return null;
  }
}

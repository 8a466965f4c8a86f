// A game's accent colour goes into inline styles and gradients, so only texts that can
// be nothing but a colour are let through.

export const DEFAULT_ACCENT = '#1aa3ff';

// CSS Color 4 hex notations: #rgb, #rgba, #rrggbb, #rrggbbaa.
const HEX_COLOR = /^#(?:[0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;
const COLOR_FUNCTION = /^(?:rgba?|hsla?)\(([^()]*)\)$/i;
const FUNCTION_ARGUMENT = /^[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:%|deg)?$/i;
const ARGUMENT_SEPARATORS = /[ \t,/]+/;
const COLOR_WORD = /^[a-z]+$/i;

export function isHexColor(text: string): boolean {
  return HEX_COLOR.test(text);
}

function isColorFunction(text: string): boolean {
  const match = COLOR_FUNCTION.exec(text);
  if (!match) return false;
  const args = (match[1] ?? '').split(ARGUMENT_SEPARATORS).filter((part) => part !== '');
  return args.length > 0 && args.every((part) => FUNCTION_ARGUMENT.test(part));
}

// Hex notations, rgb()/rgba()/hsl()/hsla() of plain numbers, and colour keywords.
export function accentColor(text: string): string {
  if (isHexColor(text) || COLOR_WORD.test(text) || isColorFunction(text)) return text;
  return DEFAULT_ACCENT;
}

import { useId, type SVGProps } from 'react';

type BrandMarkProps = Omit<SVGProps<SVGSVGElement>, 'ref' | 'children' | 'role'> & {
  // Names the mark where it stands alone. Without it the mark is decoration: text beside
  // it already names the brand.
  label?: string;
};

/**
 * The brand mark: a quill over the marsh's water, drawn inline so the built page needs no
 * image file. Its drawing ignores the pointer, so a press anywhere on the mark lands on the
 * mark itself (a drag region marker on it then covers the whole picture).
 */
export function BrandMark({ label, ...attributes }: BrandMarkProps) {
  const id = useId();
  const vane = `${id}-vane`;
  const title = `${id}-title`;
  const naming = label === undefined ? { 'aria-hidden': true } : { role: 'img', 'aria-labelledby': title };
  return (
    <svg viewBox="0 0 64 64" {...attributes} {...naming}>
      {label !== undefined && <title id={title}>{label}</title>}
      <defs>
        <linearGradient id={vane} x1="52" y1="4" x2="14" y2="50" gradientUnits="userSpaceOnUse">
          <stop offset="0" stopColor="#dcf4ff" />
          <stop offset="0.45" stopColor="#8fdcff" />
          <stop offset="1" stopColor="#1aa3ff" />
        </linearGradient>
      </defs>
      <g pointerEvents="none">
        <path
          fill={`url(#${vane})`}
          d="M54 4C38 7 24 18 19 34l4-1-5 6 1 7C31 40 38 34 42 26l-6 1 8-5c3-5 6-11 10-18Z"
        />
        <path fill="none" stroke="#06263c" strokeWidth="1.6" strokeLinecap="round" d="M50 9 21 45" />
        <path fill="#dcf4ff" d="M19 44l-7 12 10-9Z" />
        <path
          fill="none"
          stroke="#8fdcff"
          strokeWidth="3"
          strokeLinecap="round"
          d="M6 55c4-3 8-3 12 0s8 3 12 0 8-3 12 0 8 3 12 0 M20 61c4-2 8-2 12 0s8 2 12 0"
        />
      </g>
    </svg>
  );
}

// Line drawings for buttons. Window buttons use a 12-unit box, the rest 24; all are drawn
// in the text colour and hidden from assistive technology: the button's own text names it.
const drawings = {
  close: { box: 12, d: 'M1.5 1.5l9 9M10.5 1.5l-9 9' },
  minimize: { box: 12, d: 'M1.5 6h9' },
  maximize: { box: 12, d: 'M2 2h8v8H2z' },
  bag: { box: 24, d: 'M5 8h14l-1 12H6L5 8zM9 8V6a3 3 0 0 1 6 0v2' },
  books: { box: 24, d: 'M4 4h3v16H4zM9 4h3v16H9zM14 5.5l2.9-.8 4.1 15.5-2.9.8z' },
  download: { box: 24, d: 'M12 3v12M7 10l5 5 5-5M5 20h14' },
  sliders: { box: 24, d: 'M4 8h16M4 16h16M9 5.5v5M15 13.5v5' },
  gear: { box: 24, d: 'M12 5.5a6.5 6.5 0 1 0 0 13a6.5 6.5 0 1 0 0-13zM12 9.5a2.5 2.5 0 1 0 0 5a2.5 2.5 0 1 0 0-5zM12 2.5v3M12 18.5v3M2.5 12h3M18.5 12h3M5.3 5.3l2.1 2.1M16.6 16.6l2.1 2.1M5.3 18.7l2.1-2.1M16.6 7.4l2.1-2.1' },
  retry: { box: 24, d: 'M20 12a8 8 0 1 1-2.3-5.7M20 4v5h-5' },
  arrowDown: { box: 24, d: 'M12 4v14M6 12l6 6 6-6' },
  check: { box: 24, d: 'M5 12.5l4.5 4.5L19 7.5' },
  cart: { box: 24, d: 'M3 4h2.5l2.3 11h10.4L20.5 7.5H6.6M9.5 20h.01M16.5 20h.01' },
  play: { box: 24, d: 'M8 5.5v13l10.5-6.5z' },
  chevronBack: { box: 24, d: 'M15 5l-7 7 7 7' },
  pause: { box: 24, d: 'M9 5.5v13M15 5.5v13' },
  chevronDown: { box: 24, d: 'M6 9.5l6 6 6-6' },
} as const;

export type IconName = keyof typeof drawings;

export function Icon({ name }: { name: IconName }) {
  const { box, d } = drawings[name];
  return (
    <svg className={`icon icon-${name}`} viewBox={`0 0 ${box} ${box}`} width={box} height={box} aria-hidden="true">
      <path d={d} fill="none" stroke="currentColor" strokeWidth={box === 12 ? 1.2 : 1.8} strokeLinecap="round" strokeLinejoin="round" />
    </svg>
  );
}

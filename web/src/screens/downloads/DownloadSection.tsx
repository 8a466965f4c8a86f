import type { ReactNode } from 'react';

interface DownloadSectionProps {
  title: string;
  // Beside the heading, such as a button for the whole list.
  aside?: ReactNode;
  rows: ReactNode;
}

/** One list of the downloads page under its heading. */
export function DownloadSection({ title, aside, rows }: DownloadSectionProps) {
  return (
    <section className="dl-section">
      <div className="dl-section-head">
        <h2>{title}</h2>
        {aside}
      </div>
      <ul className="dl-rows">{rows}</ul>
    </section>
  );
}

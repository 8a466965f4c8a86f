/** A game's description under a heading, its line breaks kept; nothing for a blank one. */
export function AboutGame({ description, title }: { description: string; title: string }) {
  if (description.trim() === '') return null;
  return (
    <section className="about">
      <h2>{title}</h2>
      <p className="about-text" style={{ whiteSpace: 'pre-line' }}>
        {description}
      </p>
    </section>
  );
}

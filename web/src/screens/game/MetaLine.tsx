import { Fragment } from 'react';

/** A line of short facts joined by " · ", each isolated with its own direction, so that a
 *  genre the studio wrote in English and a size in the page's language do not run into each
 *  other in a right-to-left page. Empty parts are left out. */
export function MetaLine({ parts }: { parts: readonly string[] }) {
  return (
    <>
      {parts
        .filter((part) => part !== '')
        .map((part, i) => (
          <Fragment key={i}>
            {i > 0 && ' · '}
            <bdi>{part}</bdi>
          </Fragment>
        ))}
    </>
  );
}

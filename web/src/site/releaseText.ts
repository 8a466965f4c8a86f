import { localeDate, translate } from '../i18n';
import { readDate } from '../records/readDate';

const DAY_FORM = /^\d{4}-\d{2}-\d{2}$/;

// A day written as the website writes it, at local midnight; null for any other text and
// for a day that does not exist (month 13, 31 February).
function websiteDay(text: string): Date | null {
  return DAY_FORM.test(text) ? readDate(text) : null;
}

// What the website says about a game's release: "Coming soon" unless it is set for
// release, empty once it is out, else when it comes.
export function releaseText(status: string, releaseDate: string, releaseFrom: string): string {
  if (status !== 'release') return translate('site.comingSoon');
  const release = websiteDay(releaseDate);
  if (!release || release.getTime() <= Date.now()) return '';
  const from = websiteDay(releaseFrom);
  if (from) {
    const short: Intl.DateTimeFormatOptions = { month: 'short', day: 'numeric' };
    const sameMonth =
      from.getFullYear() === release.getFullYear() && from.getMonth() === release.getMonth();
    return translate('site.releasingSoon', {
      start: localeDate(from, short),
      end: sameMonth ? String(release.getDate()) : localeDate(release, short),
    });
  }
  return translate('site.coming', {
    date: localeDate(release, { month: 'short', day: 'numeric', year: 'numeric' }),
  });
}

// A moment given in Unix seconds, as the native side and the account server write them.
// A JavaScript date holds at most 8.64e15 ms either side of 1970; beyond that it is
// "Invalid Date", which toLocaleDateString writes out and Intl.DateTimeFormat throws on.
export function dateFromUnixSeconds(seconds: number): Date | null {
  if (!Number.isFinite(seconds)) return null;
  const date = new Date(seconds * 1000);
  return Number.isNaN(date.getTime()) ? null : date;
}

import { describe, expect, it } from 'vitest';
import en from './en';

// The catalogue's keys by namespace, in catalogue order; a name ending in "+" is a
// plural message, stored as its `_one` and `_other` keys.
const namespaces: [string, string][] = [
  ['common', 'play update updateAll install pause resume tryAgain cancel remove view close minimize maximize refresh queued paused stopped installed notInstalled latest version versionLabel developer genre latestVersion downloadSize downloaded signIn signOut email username password browseStore openLibrary offline bytesOf open'],
  ['time', 'underMinute minutes hours'],
  ['phase', 'checkingFiles fileList placing stopped'],
  ['nav', 'sections store library downloads settings updates+'],
  ['title', 'lastFailed installLauncher retryUpdate updateReady installing updating profile'],
  ['status', 'manage downloading paused stopped queued moreQueued online offline'],
  ['settings', 'title launcher launcherVersion checking current available downloading installing failed idle updateRestart check language languageHint languageSystem installFolder installFolderHint chooseFolder pickFolderTitle autoUpdate autoUpdateHint save saved'],
  ['store', 'yourStore search results+ resultsIn+ noMatch featured newAndUpdated browseCatalog previous next show updateAvailable inYourLibrary availableToInstall versionSize storePage soon inLibrary available buy loading offline empty'],
  ['action', 'notOut buyTitle getFree queuedTitle pausePercent'],
  ['detail', 'breadcrumb allGames notOut inLibrary update install buy lastUpdate toDownload versionInstalled download viewInLibrary about recentUpdates titleLabel release installedVersion'],
  ['patch', 'title showFewer showAll+'],
  ['lib', 'home search noMatch updateReadyFor updatesReady+ toDownload onlyChanged recent nothingInstalled whatsNew newsKicker sizeOnDisk playVersion queuedLine patchNotes about info lastUpdated installedIn manage removeFromQueue cancelDownload repair uninstall confirmUninstall'],
  ['cancel', 'title lose installed none keep pause'],
  ['dl', 'title startingNext idle empty upNext paused updates completed install repair update updateSize downloading current peak'],
  ['inst', 'stageQueued stagePreparing stageDownloading stageInstalling stageReady installing updating repairing installed updated repaired installStopped updateStopped repairStopped ready waiting downloadingFile downloadingFiles pausedTitle pausedDetail hideTitle background kickerUpdate kickerRepair kickerNew progress complete calculating speed timeLeft estimating done network playNow back'],
  ['done', 'installed updated files+ verified repaired+'],
  ['app', 'launcherReady gameOutUpdating gameOut updatesOutUpdating+ updatesOut+ sessionEnded sessionEndedDownload notOwned uninstalled'],
  ['splash', 'subtitle xmas waking account store updates offline updatesReady+ upToDate'],
  ['profile', 'passwordMethod admin player memberSince edit numbers all owned onThisPc updatesWaiting+ recent nothing recentLine installedOn everyGame yourGames account noEmail verified notVerified joined methods manage more moreText openPcGames'],
  ['auth', 'kicker kickerXmas heroTitle heroText continueWith testTitle test withBrowser orUsername welcome lede login keep forgot signingIn newHere createLink join createTitle createLede usernameHint passwordHint confirm agree terms privacy creating haveAccount choosePassword mismatch acceptTerms recovery resetTitle sent sentLede resetLede sending sendLink backToSignIn yourBrowser opened approve code waiting openAgain gettingCode useUsername showPassword hidePassword'],
  ['err', 'network http enterLogin enterPassword enterEmail signInFirst denied expired cancelled'],
  ['site', 'comingSoon releasingSoon coming'],
  ['fest', 'snowOff snowOn snowIsOn snowIsOff greetings title from lede merry newYear holidays untilChristmas untilNewYear days hours minutes seconds'],
];

const expectedKeys = namespaces.flatMap(([ns, names]) =>
  names.split(' ').flatMap((name) =>
    name.endsWith('+') ? [`${ns}.${name.slice(0, -1)}_one`, `${ns}.${name.slice(0, -1)}_other`] : [`${ns}.${name}`],
  ),
);

// The English texts that are fixed word for word: every message with a placeholder,
// every plural message, the error and notice messages and every text with the product word.
const fixedTexts: [string, string][] = [
  ['common.version', 'Version {version}'],
  ['common.offline', "Can't reach Quillmarsh. Check your internet connection."],
  ['common.bytesOf', '{done} of {total}'],
  ['common.open', 'Open {title}'],
  ['time.minutes', '{minutes} min left'],
  ['time.hours', '{hours} h {minutes} min left'],
  ['nav.updates_one', '{count} update available'],
  ['nav.updates_other', '{count} updates available'],
  ['title.lastFailed', 'The last attempt failed: {error}'],
  ['title.installLauncher', 'Install Quillmarsh Launcher {version} and restart'],
  ['title.updating', 'Updating {percent}%'],
  ['status.downloading', 'Downloading {title}'],
  ['status.paused', 'Paused: {title}'],
  ['status.stopped', 'Stopped: {title}'],
  ['status.queued', '{count} queued'],
  ['status.moreQueued', '{count} more queued'],
  ['settings.launcher', 'Quillmarsh Launcher'],
  ['settings.launcherVersion', 'version {version}'],
  ['settings.available', 'Version {version} is available. Updating takes a moment and restarts the launcher; game downloads pause and continue afterwards.'],
  ['settings.downloading', 'Downloading version {version}: {percent}%'],
  ['settings.failed', 'The update could not be finished: {error}'],
  ['settings.updateRestart', 'Update to {version} and restart'],
  // This system follows the desktop's language, not a Windows setting.
  ['settings.languageSystem', 'Same as system ({language})'],
  ['settings.pickFolderTitle', 'Choose where Quillmarsh installs games'],
  ['store.results_one', '{count} result'],
  ['store.results_other', '{count} results'],
  ['store.resultsIn_one', '{count} result in {genre}'],
  ['store.resultsIn_other', '{count} results in {genre}'],
  ['store.show', 'Show {title}'],
  ['store.versionSize', 'Version {version}, {size}'],
  ['store.offline', '{reason}. Check your internet connection and try again. Installed games can still be played from your Library.'],
  ['action.buyTitle', 'Buy this game on the Quillmarsh website'],
  ['action.pausePercent', 'Pause, {percent}%'],
  ['detail.notOut', '{title} is not out yet'],
  ['detail.inLibrary', '{title} is in your library'],
  ['detail.update', 'Update {title}'],
  ['detail.install', 'Install {title}'],
  ['detail.buy', 'Buy {title}'],
  ['detail.toDownload', '{size} to download'],
  ['detail.versionInstalled', 'Version {version} installed'],
  ['detail.download', '{size} download'],
  ['patch.showAll_one', 'Show {count} update'],
  ['patch.showAll_other', 'Show all {count} updates'],
  ['lib.noMatch', 'No games match “{query}”.'],
  ['lib.updateReadyFor', 'An update for {title} is ready'],
  ['lib.updatesReady_one', '{count} update is ready'],
  ['lib.updatesReady_other', '{count} updates are ready'],
  ['lib.toDownload', '{size} to download.'],
  ['lib.newsKicker', 'Update · {date}'],
  ['lib.playVersion', 'Play {version}'],
  ['cancel.title', 'Cancel the {title} download?'],
  ['cancel.lose', '{size} is already downloaded and will be deleted. If you start again later, it downloads from the beginning.'],
  ['cancel.installed', 'The part downloaded so far will be deleted. Version {version} stays installed and you can still play it.'],
  ['lib.confirmUninstall', 'Yes, uninstall {title}'],
  ['dl.upNext', 'Up next ({count})'],
  ['dl.updates', 'Updates available ({count})'],
  ['dl.install', 'Install {version}, {size}'],
  ['dl.repair', 'Repair {version}'],
  ['dl.update', 'Update {from} to {to}'],
  ['dl.updateSize', 'Update {from} to {to}, {size} to download'],
  ['inst.installing', 'Installing {title}'],
  ['inst.updating', 'Updating {title}'],
  ['inst.repairing', 'Repairing {title}'],
  ['inst.ready', '{title} is ready'],
  ['inst.downloadingFile', 'Downloading {file}'],
  ['inst.pausedTitle', '{title} is paused'],
  ['inst.kickerUpdate', 'Update · v{from} → v{to}'],
  ['inst.kickerRepair', 'Repair · v{version}'],
  ['inst.kickerNew', 'New install · v{version}'],
  ['done.installed', '{title} is installed. Ready to play.'],
  ['done.updated', '{title} is updated to {version} ({files}, {size}).'],
  ['done.files_one', '{count} changed file'],
  ['done.files_other', '{count} changed files'],
  ['done.verified', '{title}: every file checked and correct.'],
  ['done.repaired_one', '{title}: {count} damaged or missing file restored.'],
  ['done.repaired_other', '{title}: {count} damaged or missing files restored.'],
  ['app.launcherReady', 'Quillmarsh Launcher {version} is available. Click “Update ready” at the top to install it.'],
  ['app.gameOutUpdating', '{title} {version} is out. Updating now.'],
  ['app.gameOut', '{title} {version} is available. Update it from your Library.'],
  ['app.updatesOutUpdating_one', '{count} update is out. Updating now.'],
  ['app.updatesOutUpdating_other', '{count} updates are out. Updating now.'],
  ['app.updatesOut_one', '{count} update is available in your Library.'],
  ['app.updatesOut_other', '{count} updates are available in your Library.'],
  ['app.sessionEnded', 'Your session ended. Please sign in again.'],
  ['app.sessionEndedDownload', 'Your session ended. Sign in again to continue downloading.'],
  ['app.notOwned', "You don't own this game yet. Buy it on the Quillmarsh website to download it."],
  ['app.uninstalled', '{title} was uninstalled.'],
  ['splash.updatesReady_one', '{count} update ready'],
  ['splash.updatesReady_other', '{count} updates ready'],
  ['profile.memberSince', 'Member since {date}'],
  ['profile.updatesWaiting_one', 'Update waiting'],
  ['profile.updatesWaiting_other', 'Updates waiting'],
  ['profile.recentLine', 'Version {version} · {size}'],
  ['profile.installedOn', 'Installed {date}'],
  ['profile.moreText', 'See every Quillmarsh PC game, with prices, sales and what is coming next, on our website.'],
  ['auth.kicker', 'Quillmarsh account'],
  ['auth.kickerXmas', 'Happy holidays from Quillmarsh'],
  ['auth.continueWith', 'Continue with {provider}'],
  ['auth.lede', 'Use your Quillmarsh account.'],
  ['auth.newHere', 'New to Quillmarsh?'],
  ['auth.join', 'Join Quillmarsh'],
  ['auth.agree', 'I agree to the {terms} and {privacy}.'],
  ['auth.sent', 'If an account uses {email}, a reset link is on its way.'],
  ['auth.opened', 'We opened your browser. {action} there, then check this code matches and choose {approve}.'],
  ['err.network', "Can't reach the Quillmarsh server. Check your internet connection."],
  ['err.http', 'The server answered with {status}.'],
  ['err.enterLogin', 'Enter your username or email.'],
  ['err.enterPassword', 'Enter your password.'],
  ['err.enterEmail', 'Enter the email on your account.'],
  ['err.signInFirst', 'Sign in to continue.'],
  ['err.denied', 'Sign-in was cancelled in the browser.'],
  ['err.expired', 'The sign-in code expired. Try again.'],
  ['err.cancelled', 'Cancelled.'],
  ['site.releasingSoon', 'Releasing soon · {start} – {end}'],
  ['site.coming', 'Coming {date}'],
  ['fest.title', 'Merry Christmas {from}'],
  ['fest.from', 'from Quillmarsh Studio'],
];

describe('English catalogue', () => {
  it('holds exactly the 355 keys of the 23 namespaces, in their order', () => {
    expect(namespaces).toHaveLength(23);
    expect(expectedKeys).toHaveLength(355);
    expect(Object.keys(en)).toEqual(expectedKeys);
  });

  it('has the fixed English texts word for word', () => {
    expect(fixedTexts.filter(([key, text]) => en[key] !== text)).toEqual([]);
  });

  it('carries the product word in exactly the fifteen texts that name it', () => {
    const named = Object.keys(en).filter((key) => en[key]!.includes('Quillmarsh'));
    expect(named.sort()).toEqual(
      fixedTexts
        .filter(([, text]) => text.includes('Quillmarsh'))
        .map(([key]) => key)
        .sort(),
    );
    expect(named).toHaveLength(15);
  });
});

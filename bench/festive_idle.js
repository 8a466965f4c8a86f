// The CPU the idle launcher takes in and out of the festive season, and how long its page's
// main thread keeps a 10 ms timer waiting (measured after the CPU, since the timer costs CPU
// too), beside headless Chromium on the same built page.
// The launcher runs in two rendering configurations: as `make run` starts it (no rendering
// switch: WebKitGTK composites with GL) and under the tests' settings (no compositing). Rounds
// alternate launcher and Chromium so that the machine's other load falls on both alike.
// Usage: node bench/festive_idle.js   (ROUNDS=N, SECONDS_EACH=N per measurement, THREADS=1
// for the busiest threads of each measurement)
import { chromiumRun } from './festive/chromiumRun.js';
import { CONFIGURATIONS, launcherRun } from './festive/launcherRun.js';

const rounds = Number(process.env.ROUNDS ?? 3);
const options = {
  seconds: Number(process.env.SECONDS_EACH ?? 10),
  // The splash and the arrival animations run for several seconds after each load.
  settleMs: 10_000,
};
const configurations = Object.keys(CONFIGURATIONS);

const PAGES = [
  ['gate', 'gate, in season'],
  ['gateOff', 'gate, out of season'],
  ['store', 'store signed in, in season'],
  ['hidden', 'store minimized, in season'],
];

function line(label, figure) {
  if (!figure) return;
  const { gaps } = figure;
  const notes = [figure.snow ? 'snow' : 'no snow'];
  if (figure.extra) notes.push(`Xvfb ${figure.extra.toFixed(3)}`);
  if ('pageHidden' in figure) notes.push(figure.pageHidden ? 'page hidden' : 'page still visible');
  const gapText = gaps
    ? `gaps p95 ${gaps.p95.toFixed(1)} ms, max ${gaps.max.toFixed(1)} ms, ${gaps.over50} over 50 ms`
    : 'gaps not measured';
  console.log(`  ${label.padEnd(48)} ${figure.cores.toFixed(3)} cores; ${gapText} (${notes.join(', ')})`);
  if (process.env.THREADS) {
    for (const [name, cores] of figure.threads.slice(0, 10)) console.log(`      ${cores.toFixed(3)}  ${name}`);
  }
}

const results = Object.fromEntries([...configurations, 'Chromium'].map((name) => [name, []]));
let answers = null;

console.log(`festive idle: ${rounds} rounds, ${options.seconds} s each after ${options.settleMs / 1000} s to settle;`
  + ' cores = CPU seconds a second of the process tree');
for (let round = 1; round <= rounds; round += 1) {
  // Every other round starts with the other configuration.
  const order = round % 2 === 1 ? configurations : [...configurations].reverse();
  const runs = [order[0], 'Chromium', order[1]];
  console.log(`round ${round}`);
  for (const name of runs) {
    if (name === 'Chromium') {
      // Chromium is given the answers of the launcher's first run.
      const figures = await chromiumRun(answers, options);
      results.Chromium.push(figures);
      line('Chromium, gate, in season', figures.gate);
      line('Chromium, store signed in, in season', figures.store);
    } else {
      const figures = await launcherRun(name, options);
      answers ??= figures.answers;
      results[name].push(figures);
      for (const [key, label] of PAGES) line(`launcher ${name}, ${label}`, figures[key]);
    }
  }
}

const range = (values, digits) => {
  const low = Math.min(...values);
  const high = Math.max(...values);
  return low === high ? low.toFixed(digits) : `${low.toFixed(digits)}–${high.toFixed(digits)}`;
};

console.log(`summary over ${rounds} rounds (lowest–highest): cores; main-thread gaps p95 / max in ms`);
for (const [key, label] of PAGES) {
  for (const name of [...configurations, 'Chromium']) {
    const figures = results[name].map((f) => f[key]).filter(Boolean);
    if (figures.length === 0) continue;
    const cores = range(figures.map((f) => f.cores), 3);
    const measured = figures.filter((f) => f.gaps);
    const gaps = measured.length === 0 ? ''
      : `; gaps ${range(measured.map((f) => f.gaps.p95), 1)} / ${range(measured.map((f) => f.gaps.max), 1)}`;
    console.log(`  ${label.padEnd(28)} ${name.padEnd(14)} ${cores.padEnd(12)} cores${gaps}`);
  }
}

// The goals, counted per round: in season the launcher's tree takes no more than Chromium's
// on the same page in the same round, and its gaps stay within p95 20 ms and max 50 ms;
// out of season and minimized it takes at most 2 % of a core.
console.log('goals, rounds that meet them:');
for (const name of configurations) {
  for (const key of ['gate', 'store']) {
    const within = results[name].filter((f, i) => f[key].cores <= results.Chromium[i][key].cores).length;
    const smooth = results[name].filter((f) => f[key].gaps.p95 <= 20 && f[key].gaps.max <= 50).length;
    console.log(`  ${name}, ${key}: at most Chromium's cores ${within}/${rounds}; gaps within 20/50 ms ${smooth}/${rounds}`);
  }
  for (const key of ['gateOff', 'hidden']) {
    const idle = results[name].filter((f) => f[key].cores <= 0.02).length;
    console.log(`  ${name}, ${key === 'hidden' ? 'minimized' : 'out of season'}: at most 0.02 cores ${idle}/${rounds}`);
  }
}

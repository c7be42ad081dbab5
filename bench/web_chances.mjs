// 200 futures of a match from minute 45 in the page's worker (web/site/chances_worker.js, in
// Debian's chromium headless, the site served as scripts/web builds it), against a whole
// headless match in the same page in the same run; and the same two under node through the
// npm package. The match is sim_bench's (seed 7, league, watched). Prints the least and the
// median time of each over the runs (wall time: the worker's answer as the page waits for it,
// the copy made from the match file included) and their ratios.
//   node bench/web_chances.mjs [RUNS]      (after scripts/web --build-only)
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium, root, serveSite } from '../web/tests/chromium.mjs';

const runs = Number(process.argv[2] ?? 15);
const FUTURES = 200;
const MINUTE = 45;

const stats = (times) => {
  const sorted = [...times].sort((a, b) => a - b);
  return { least: sorted[0], median: sorted[Math.floor(sorted.length / 2)] };
};
const shown = (name, { least, median }) => `${name}_ms least ${least.toFixed(1)} median ${median.toFixed(1)}`;

// ---- In the page's worker ----
const server = await serveSite();
const browser = await launchChromium();
const page = await browser.newPage();
await page.goto(server.base);
await page.waitForSelector('body[data-ready="yes"]');
const inPage = await page.evaluate(
  async ({ runs, FUTURES, MINUTE }) => {
    const { loadEngine, matchFileText } = await import('./engine.mjs');
    const engine = await loadEngine();
    const file = matchFileText({ seed: 7 });
    const whole = [];
    for (let i = 0; i < runs + 3; ++i) {
      const t0 = performance.now();
      const match = engine.open(file, { headless: true });
      match.runToEnd();
      match.free();
      if (i >= 3) whole.push(performance.now() - t0);
    }
    // The moment the clock first shows minute 45.
    const probe = engine.open(file);
    while (probe.minute < MINUTE) probe.advance(50);
    const time = probe.playTime;
    probe.free();
    const worker = new Worker('chances_worker.js', { type: 'module' });
    await new Promise((ready) => (worker.onmessage = ({ data }) => data.type === 'ready' && ready()));
    const futures = [];
    let minute = null;
    for (let i = 0; i < runs + 3; ++i) {
      const t0 = performance.now();
      const answer = await new Promise((done) => {
        worker.onmessage = ({ data }) => data.type === 'now' && data.serial === i && done(data);
        // Each ask a new copy of the match, as after a new action of the user: the worst case.
        worker.postMessage({ type: 'reset' });
        worker.postMessage({ type: 'now', serial: i, file, time, futures: FUTURES, tactic: null });
      });
      if (i >= 3) futures.push(performance.now() - t0);
      minute = answer.chances.minute;
    }
    worker.terminate();
    return { whole, futures, minute };
  },
  { runs, FUTURES, MINUTE },
);
await browser.close();
await server.stop();

// ---- Under node, through the package ----
const packageDir = process.env.KESTRAVA_PACKAGE ?? join(root, 'build-web/package');
const { loadEngine, matchFileText } = await import(pathToFileURL(join(packageDir, 'index.mjs')).href);
const engine = await loadEngine();
const file = matchFileText({ seed: 7 });
const nodeWhole = [];
const nodeFutures = [];
const at45 = engine.open(file);
while (at45.minute < MINUTE) at45.advance(50);
for (let i = 0; i < runs + 3; ++i) {
  let t0 = performance.now();
  const match = engine.open(file, { headless: true });
  match.runToEnd();
  match.free();
  if (i >= 3) nodeWhole.push(performance.now() - t0);
  t0 = performance.now();
  at45.chances(FUTURES);
  if (i >= 3) nodeFutures.push(performance.now() - t0);
}

const pageWhole = stats(inPage.whole);
const pageFutures = stats(inPage.futures);
const nw = stats(nodeWhole);
const nf = stats(nodeFutures);
console.log(`from minute ${inPage.minute}, ${FUTURES} futures, ${runs} runs`);
console.log(`page ${shown('whole_match', pageWhole)}  ${shown('worker_200_futures', pageFutures)}  ` +
  `ratio ${(pageFutures.median / pageWhole.median).toFixed(1)} whole matches`);
console.log(`node ${shown('whole_match', nw)}  ${shown('200_futures', nf)}  ratio ${(nf.median / nw.median).toFixed(1)} whole matches`);

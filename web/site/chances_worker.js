// The page's futures, worked out in a worker so the page never waits for them. The worker has
// an engine of its own and copies of the live match made from its match file (the seed, the
// host's values and the user's actions so far) moved on to the live match's time: the same
// match at the same moment, so its futures are the live match's, and the live match is never
// touched. Two copies: one for the figures asked now (the chances and a what-if), one that
// plays the chart's futures at each new minute as it moves on.
//
// Messages from the page:
//   { type: 'now', serial, file, time, futures, tactic }  -> { type: 'now', serial, chances, whatIf }
//     (tactic: a tactic code for the what-if, or null for none)
//   { type: 'chart', file, time, futures }                -> { type: 'chart', points } as they come
//   { type: 'reset' }                                      a new match: every copy goes
// and { type: 'failed', message } when a copy cannot be made.
import { loadEngine } from './engine.mjs';

const engine = await loadEngine();
const SLICE_MS = 2000; // the chart's copy moves on this much match time between two looks at the messages

let nowCopy = null; // { file, match }
let chartCopy = null; // { file, match, futures }
let nowWanted = null; // the latest 'now' not yet answered (an older one is dropped)
let chartWanted = null; // { file, time, futures }: where the chart's copy is to go
let working = false;
let chartsTurn = false; // after a 'now' answered, a slice of the chart before the next one

// A copy of the match at time `time`: `copy` as it stands when made from the same file and not
// past that time, else made again from the file and moved on to it.
function copyAt(copy, file, time) {
  if (!copy || copy.file !== file || copy.match.playTime > time) {
    copy?.match.free();
    copy = { file, match: engine.open(file) };
  }
  moveTo(copy.match, time);
  return copy;
}

function moveTo(match, time) {
  while (match.playTime < time && match.advance(Math.min(time - match.playTime, 3600000)));
}

function answerNow() {
  const { serial, file, time, futures, tactic } = nowWanted;
  nowWanted = null;
  nowCopy = copyAt(nowCopy, file, time);
  // A what-if's "without" is the chances now: the futures are not played twice.
  const whatIf = tactic === null ? null : nowCopy.match.whatIf({ tactic }, futures);
  const chances = whatIf ? whatIf.without : nowCopy.match.chances(futures);
  postMessage({ type: 'now', serial, chances, whatIf });
}

// The chart's copy a slice further towards the live time; true while it has further to go.
function chartStep() {
  const { file, time, futures } = chartWanted;
  if (!chartCopy || chartCopy.file !== file || chartCopy.futures !== futures) {
    // Made again (a new action in the file): moved on without futures to where it stood, and
    // its points from there on (the page keeps one point a minute, the first it got).
    const from = chartCopy && chartCopy.futures === futures ? Math.min(chartCopy.match.playTime, time) : 0;
    chartCopy?.match.free();
    chartCopy = { file, futures, match: engine.open(file) };
    moveTo(chartCopy.match, from);
    chartCopy.match.chartChances(futures);
  }
  const match = chartCopy.match;
  const target = Math.min(time, match.playTime + SLICE_MS);
  const running = match.playTime < target ? match.advance(target - match.playTime) : match.state !== 'closed';
  const points = match.takeChart();
  if (points.length) postMessage({ type: 'chart', points });
  return running && match.playTime < time;
}

// One piece of work at a time, the figures asked now and a slice of the chart taking turns,
// so neither waits on the other; the messages that came in between are read before the next.
function work() {
  working = false;
  try {
    if (nowWanted && !(chartsTurn && chartWanted)) {
      answerNow();
      chartsTurn = true;
    } else if (chartWanted) {
      if (!chartStep()) chartWanted = null;
      chartsTurn = false;
    }
  } catch (e) {
    postMessage({ type: 'failed', message: String(e.message ?? e) });
    nowWanted = chartWanted = null;
  }
  if (nowWanted || chartWanted) schedule();
}

function schedule() {
  if (working) return;
  working = true;
  setTimeout(work, 0);
}

onmessage = ({ data }) => {
  if (data.type === 'now') nowWanted = data;
  else if (data.type === 'chart') chartWanted = data;
  else if (data.type === 'reset') {
    nowCopy?.match.free();
    chartCopy?.match.free();
    nowCopy = chartCopy = nowWanted = chartWanted = null;
  }
  schedule();
};
postMessage({ type: 'ready' });

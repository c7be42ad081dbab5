// The chances and commentary panels beside (or, on a phone, below) the screens, never over
// them: both off until the player turns them on. The chances (who wins or goes through, the
// likeliest scores, the goals still to come), a chart of them over the match's time and a
// what-if of a tactic change beside the figures without it come from the page's worker
// (chances_worker.js), which plays the futures on a copy of the match; the page only asks and
// draws what comes. The commentary is the match's own lines. Every text is the view's
// (engine.panelTexts, the tactics' names).
const $ = (id) => document.getElementById(id);

const NOW_FUTURES = 200; // the figures asked now, and the what-if
const CHART_FUTURES = 100; // the chart's, at each minute
const CHART_EVERY_MS = 1000; // the live match's time between two moves of the chart's copy
const COMMENTARY_EVERY_MS = 250; // wall time between two looks at the commentary

const percent = (share) => `${Math.round(100 * share)}%`;
const goals = (x) => x.toFixed(2);

export function createPanels(engine) {
  const texts = engine.panelTexts;
  const tacticNames = engine.tactics.map((t) => t.name);
  let workers = null; // { now, chart, all }
  let workerReady = false;
  let match = null;
  let serial = 0;
  let askedMinute = null; // the live minute the figures were last asked at
  let answered = true; // the last figures asked have come (one ask at a time)
  let chartAskedAt = -Infinity;
  let chart = new Map(); // minute -> chances
  let lastFigures = null;
  let commentaryLines = 0;
  let commentaryLookedAt = 0;
  const on = { chances: false, commentary: false };

  // ---- The panels' fixed texts and controls ----
  $('chancesButton').textContent = texts.chancesButton;
  $('commentaryButton').textContent = texts.commentaryButton;
  $('chartTitle').textContent = texts.chartTitle;
  $('commentaryTitle').textContent = texts.commentaryTitle;
  $('whatIfText').textContent = texts.whatIf;
  $('whatIfTactic').replaceChildren(new Option(texts.whatIfNone, ''), ...tacticNames.map((name, code) => new Option(name, String(code))));
  $('chancesPanel').setAttribute('aria-label', texts.chancesButton);
  $('commentaryPanel').setAttribute('aria-label', texts.commentaryTitle);

  // Two workers where the machine has the cores, one for the figures asked now and one for
  // the chart, so neither waits for the other.
  function startWorker() {
    if (workers) return;
    const make = () => new Worker(new URL('./chances_worker.js', import.meta.url), { type: 'module' });
    const nowWorker = make();
    const chartWorker = (navigator.hardwareConcurrency ?? 1) > 2 ? make() : nowWorker;
    workers = { now: nowWorker, chart: chartWorker, all: [...new Set([nowWorker, chartWorker])] };
    let waiting = workers.all.length;
    for (const worker of workers.all) worker.onmessage = ({ data }) => {
      if (data.type === 'ready') {
        if (--waiting === 0) {
          workerReady = true;
          ask(true);
        }
      } else if (data.type === 'now') {
        if (data.serial !== serial) return;
        answered = true;
        lastFigures = data;
        showFigures();
      } else if (data.type === 'chart') {
        for (const point of data.points) if (!chart.has(point.minute)) chart.set(point.minute, point);
        drawChart();
      } else if (data.type === 'failed') {
        $('chancesHeading').textContent = data.message;
      }
    };
  }

  // The figures now for the live match as it stands, asked again at each new minute of its
  // clock once the last ones have come, or at once (`now`) for a new what-if; and the chart's
  // copy moved on towards the live time.
  function ask(now = false) {
    if (!on.chances || !match || !workerReady) return;
    const time = match.playTime;
    if (now || (answered && match.minute !== askedMinute && !match.viewing)) {
      askedMinute = match.minute;
      answered = false;
      const tactic = $('whatIfTactic').value === '' ? null : Number($('whatIfTactic').value);
      workers.now.postMessage({ type: 'now', serial: ++serial, file: match.matchFile(), time, futures: NOW_FUTURES, tactic });
      document.body.dataset.chancesAsked = String(serial);
    }
    if (now || time - chartAskedAt >= CHART_EVERY_MS) {
      chartAskedAt = time;
      workers.chart.postMessage({ type: 'chart', file: match.matchFile(), time, futures: CHART_FUTURES });
    }
  }

  // One block of rows: the shares of a league match's results, or of a cup tie's throughs.
  function rowsOf(c) {
    return c.cup
      ? [[texts.team1Through, percent(c.team1Through), 'team1'], [texts.team2Through, percent(c.team2Through), 'team2'],
        [texts.decidedOnClosing, percent(c.decidedOnClosing), 'draw']]
      : [[texts.team1Wins, percent(c.team1Wins), 'team1'], [texts.draw, percent(c.draw), 'draw'],
        [texts.team2Wins, percent(c.team2Wins), 'team2']];
  }

  const cell = (tag, text, className = '') => Object.assign(document.createElement(tag), { textContent: text, className });
  const scoresOf = (c) => c.scores.slice(0, 3).map((s) => `${s.goals1}:${s.goals2}  ${percent(s.share)}`).join('\n');

  function showFigures() {
    if (!lastFigures) return;
    const { chances: c, whatIf } = lastFigures;
    $('chancesHeading').textContent = c.heading;
    const moved = whatIf?.taken ? whatIf.with : null;
    const table = $('chancesFigures');
    const head = document.createElement('tr');
    head.append(cell('th', ''), cell('th', moved ? texts.withoutMove : ''), ...(moved ? [cell('th', texts.withMove)] : []));
    const rows = rowsOf(c).map(([title, share, team], k) => {
      const tr = document.createElement('tr');
      tr.className = team;
      tr.append(cell('td', title), cell('td', share, 'share'), ...(moved ? [cell('td', rowsOf(moved)[k][1], 'share')] : []));
      return tr;
    });
    const scores = document.createElement('tr');
    scores.append(cell('td', texts.likelyScores), cell('td', scoresOf(c)), ...(moved ? [cell('td', scoresOf(moved))] : []));
    const expected = document.createElement('tr');
    const xg = (x) => `${goals(x.expectedGoals[0])} : ${goals(x.expectedGoals[1])}`;
    expected.append(cell('td', texts.expectedGoals), cell('td', xg(c)), ...(moved ? [cell('td', xg(moved))] : []));
    table.replaceChildren(...(moved ? [head] : []), ...rows, scores, expected);
    table.dataset.time = String(c.timeMs);
    document.body.dataset.chancesShown = String(lastFigures.serial);
  }

  // The chart: a column a minute, team 1's share at the bottom, the draw (a cup tie: decided on
  // closing) in the middle, team 2's on top, over the match's 90 minutes (or as far as it went).
  function drawChart() {
    const canvas = $('chancesChart');
    const c = canvas.getContext('2d');
    const { width, height } = canvas;
    c.fillStyle = '#000020';
    c.fillRect(0, 0, width, height);
    const minutes = [...chart.keys()];
    const span = Math.max(90, ...minutes);
    const column = width / (span + 1);
    for (const [minute, p] of chart) {
      const shares = p.cup ? [p.team1Through, p.decidedOnClosing, p.team2Through] : [p.team1Wins, p.draw, p.team2Wins];
      let bottom = height;
      ['#4040ff', '#808080', '#ff2020'].forEach((colour, k) => {
        const h = shares[k] * height;
        c.fillStyle = colour;
        c.fillRect(minute * column, bottom - h, Math.ceil(column), h);
        bottom -= h;
      });
    }
    c.strokeStyle = '#ffff00';
    for (const at of [45, 90]) {
      c.beginPath();
      c.moveTo(Math.round(at * column) + 0.5, 0);
      c.lineTo(Math.round(at * column) + 0.5, height);
      c.stroke();
    }
    canvas.dataset.points = String(chart.size);
  }

  function showCommentary(force = false) {
    if (!on.commentary || !match) return;
    const now = performance.now();
    if (!force && now - commentaryLookedAt < COMMENTARY_EVERY_MS) return;
    commentaryLookedAt = now;
    const lines = match.commentary(commentaryLines);
    if (!lines.length && commentaryLines > 0) return;
    const list = $('commentaryLines');
    if (commentaryLines === 0) list.replaceChildren();
    // The newest line first.
    for (const line of lines) list.prepend(cell('li', line.line));
    commentaryLines += lines.length;
    $('commentaryEmpty').hidden = commentaryLines > 0;
    list.dataset.lines = String(commentaryLines);
  }

  function setOn(which, value) {
    on[which] = value;
    $(`${which}Button`).setAttribute('aria-pressed', String(value));
    $(`${which}Panel`).hidden = !value;
    $('panels').hidden = !on.chances && !on.commentary;
    if (which === 'chances' && value) {
      startWorker();
      $('chancesHeading').textContent = lastFigures?.chances.heading ?? texts.waiting;
      drawChart();
      ask(true);
    }
    if (which === 'commentary' && value) showCommentary(true);
  }

  $('chancesButton').addEventListener('click', () => setOn('chances', !on.chances));
  $('commentaryButton').addEventListener('click', () => setOn('commentary', !on.commentary));
  $('whatIfTactic').addEventListener('change', () => ask(true));
  $('commentaryEmpty').textContent = texts.commentaryEmpty;

  return {
    // The window's keys C and K: the chances or the commentary panel on or off, as its button.
    toggle(which) {
      setOn(which, !on[which]);
    },
    // A new match: what was counted for the one before goes.
    reset(next) {
      match = next;
      chart = new Map();
      lastFigures = null;
      askedMinute = null;
      answered = true;
      chartAskedAt = -Infinity;
      commentaryLines = 0;
      $('commentaryLines').replaceChildren();
      $('commentaryEmpty').hidden = false;
      $('chancesFigures').replaceChildren();
      $('chancesHeading').textContent = texts.waiting;
      for (const worker of workers?.all ?? []) worker.postMessage({ type: 'reset' });
      if (on.chances) {
        drawChart();
        ask(true);
      }
    },
    // After each frame the page shows: asks when the match has moved on, appends new lines.
    update() {
      ask();
      showCommentary();
    },
  };
}

// The match's futures, what-ifs and commentary in WebAssembly against the program: the chart
// the page's worker plays (the futures at each new minute) equals `kestrava --headless --json
// --chances N` point for point, the commentary equals the JSON's, a copy of the match made
// from its match file at a moment (the worker's way) gives the live match's figures, asking
// for them leaves the live match's tick log as it was, and what the calls refuse.
//   node --test web/tests/chances_test.mjs   (after scripts/web --build-only and the program's build)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const program = process.env.KESTRAVA_PROGRAM ?? join(root, 'build/kestrava');
const packageDir = process.env.KESTRAVA_PACKAGE ?? join(root, 'build-web/package');
const { loadEngine, matchFileText } = await import(pathToFileURL(join(packageDir, 'index.mjs')).href);
const engine = await loadEngine();
const work = mkdtempSync(join(tmpdir(), 'kestrava-chances-'));
process.on('exit', () => rmSync(work, { recursive: true, force: true }));

function programJson(args) {
  const out = execFileSync(program, ['--headless', '--json', ...args], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', HOME: work, XDG_CONFIG_HOME: work },
    maxBuffer: 64 << 20,
  });
  return JSON.parse(out.toString('utf8')).matches[0];
}

// As the program's JSON rounds a share.
const rounded = (x) => Math.round(x * 10000) / 10000;

// A chart point as the program's JSON writes it.
function asProgramWrites(c) {
  const point = {
    minute: c.minute,
    score: c.score,
    futures: c.futures,
    team1: rounded(c.team1Wins),
    draw: rounded(c.draw),
    team2: rounded(c.team2Wins),
    expected_goals: c.expectedGoals.map(rounded),
  };
  if (c.cup) {
    point.through = [rounded(c.team1Through), rounded(c.team2Through)];
    point.decided_on_closing = rounded(c.decidedOnClosing);
  }
  return point;
}

const flows = [
  { name: 'league match', args: ['--seed', '7'], values: { seed: 7 } },
  {
    name: 'cup tie level at 90, through extra time',
    args: ['--seed', '3', '--cup', '--round', '16', '--team1-id', '3', '--team2-id', '5', '--user-club', '5'],
    values: { seed: 3, cup: true, round: 16, team1Id: 3, team2Id: 5, userClub: 5 },
  },
];

for (const flow of flows) {
  test(`the chart's futures minute by minute and the commentary equal the program's: ${flow.name}`, () => {
    const native = programJson([...flow.args, '--chances', '12']);
    const match = engine.open(matchFileText(flow.values), { headless: true });
    match.chartChances(12);
    match.runToEnd();
    const chart = match.takeChart();
    assert.ok(chart.length > 90, `a point a minute (${chart.length})`);
    assert.deepEqual(chart.map(asProgramWrites), native.chances);
    assert.deepEqual(match.takeChart(), [], 'points are taken once');
    const lines = match.commentary();
    assert.deepEqual(lines.map(({ minute, text, event }) => ({ minute, text, event })), native.commentary);
    // A face appends from the line it has shown.
    assert.deepEqual(match.commentary(5), lines.slice(5));
    assert.match(lines[0].line, /^ {2}0' {2}\S/);
  });
}

test('a copy made from the match file at the same moment gives the live match\'s figures, and asking leaves the match as it was', () => {
  const values = { seed: 11, tactic1: 'storm' };
  const asked = engine.open(matchFileText(values), { trace: true });
  const quiet = engine.open(matchFileText(values), { trace: true });
  for (const match of [asked, quiet]) match.advance(40000);
  assert.ok(asked.setTactic('attack') && quiet.setTactic('attack'));
  for (let step = 0; step < 30; ++step) {
    asked.chances(16);
    asked.whatIf({ tactic: 'fortress' }, 8);
    asked.commentary();
    asked.advance(1000);
    quiet.advance(1000);
  }
  assert.equal(asked.takeTrace(), quiet.takeTrace(), 'the tick log is the same with the futures asked every second');
  // The worker's copy: the match file as played so far, moved on to the same time.
  const copy = engine.open(asked.matchFile());
  copy.advance(asked.playTime);
  assert.equal(copy.playTime, asked.playTime);
  assert.deepEqual(copy.chances(40), asked.chances(40));
  assert.deepEqual(copy.whatIf({ tactic: 0 }, 40), asked.whatIf({ tactic: 'storm' }, 40));
  const few = asked.chances(16);
  const shares = few.team1Wins + few.draw + few.team2Wins;
  assert.ok(Math.abs(shares - 1) < 1e-12, `the three shares add up to 1 (${shares})`);
  assert.equal(few.scores.reduce((sum, s) => sum + s.futures, 0), 16);
});

test('a what-if: "without" is the chances now, "with" the move made on a copy; a move not taken changes nothing', () => {
  const match = engine.open(matchFileText({ seed: 5, tactic2: 'defence' }));
  match.advance(70000);
  const minute = match.minute;
  const w = match.whatIf({ tactic: 'storm' }, 60);
  assert.equal(w.taken, true);
  assert.deepEqual(w.without, match.chances(60));
  assert.notDeepEqual(w.with, w.without, 'storming for the rest of the match changes some futures');
  assert.equal(match.minute, minute);
  assert.equal(match.screen().tactic, 2, 'the live match keeps its tactic');
  // A substitution as a what-if too; after the close nothing is taken.
  assert.equal(match.whatIf({ pitchRow: 9, benchRow: 2 }, 10).taken, true);
  match.close();
  const after = match.whatIf({ tactic: 'storm' }, 10);
  assert.equal(after.taken, false);
  assert.deepEqual(after.with, after.without);
});

test('the futures\' calls refuse what is out of range with a clear error', () => {
  const match = engine.open(matchFileText({ seed: 2 }));
  const refused = [
    [() => match.chances(0), RangeError, /chances: the futures are a whole number 1\.\.100000, not 0/],
    [() => match.chances(2.5), RangeError, /not 2\.5/],
    [() => match.chances(100001), RangeError, /not 100001/],
    [() => match.whatIf({ tactic: 'hold' }, 10), RangeError, /whatIf: the tactic is one of storm, attack, defence, fortress or 0\.\.3, not 'hold'/],
    [() => match.whatIf({ tactic: 4 }, 10), RangeError, /not 4/],
    [() => match.whatIf({ pitchRow: 12, benchRow: 1 }, 10), RangeError, /whatIf: a substitution takes pitch row 1\.\.11 and bench row 1\.\.4, not 12 and 1/],
    [() => match.whatIf({ pitchRow: '3' }, 10), TypeError, /whole numbers/],
    [() => match.whatIf(null, 10), TypeError, /\{ tactic \} or \{ pitchRow, benchRow \}/],
    [() => match.commentary(-1), RangeError, /commentary: the first line/],
    [() => match.chartChances(-1), RangeError, /chartChances/],
  ];
  for (const [call, kind, message] of refused)
    assert.throws(call, (e) => e instanceof kind && message.test(e.message), String(call));
});

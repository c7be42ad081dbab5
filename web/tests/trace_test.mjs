// The same match in WebAssembly as in the program: for each flow of the table the engine
// built for the page writes the same tick log, byte for byte, as `kestrava --headless --trace`
// with the same options, and a match played on the page's timers with the user's actions
// and looks back in between saves a match file that the program plays to the same ticks.
//   node --test web/tests/trace_test.mjs      (after scripts/web --build-only and the program's build)
// KESTRAVA_PROGRAM names the program (default build/kestrava), KESTRAVA_PACKAGE the built
// package folder (default build-web/package).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { corpusFiles, programVerdict } from './corpus.mjs';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const program = process.env.KESTRAVA_PROGRAM ?? join(root, 'build/kestrava');
const packageDir = process.env.KESTRAVA_PACKAGE ?? join(root, 'build-web/package');
const { loadEngine, matchFileText, MatchFileError } = await import(pathToFileURL(join(packageDir, 'index.mjs')).href);
const engine = await loadEngine();
const work = mkdtempSync(join(tmpdir(), 'kestrava-trace-'));
process.on('exit', () => rmSync(work, { recursive: true, force: true }));

function programTrace(args) {
  const path = join(work, 'program.csv');
  execFileSync(program, ['--headless', '--trace', path, ...args], {
    stdio: ['ignore', 'ignore', 'pipe'],
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', HOME: work, XDG_CONFIG_HOME: work },
  });
  return readFileSync(path, 'utf8');
}

// The first line where two logs part, for a message that can be read.
function firstDifference(a, b) {
  const x = a.split('\n');
  const y = b.split('\n');
  for (let i = 0; i < Math.max(x.length, y.length); ++i)
    if (x[i] !== y[i]) return `line ${i + 1}:\n  wasm:    ${x[i]?.slice(0, 160)}\n  program: ${y[i]?.slice(0, 160)}`;
  return 'none';
}

function assertSameLog(wasm, native) {
  assert.ok(native.split('\n').length > 2, 'the program wrote a tick log');
  if (wasm !== native) assert.fail(`the tick logs differ at ${firstDifference(wasm, native)}`);
}

// Each flow: the program's options and the same as host values of a match file.
const flows = [
  { name: 'league match to the walk-off', args: ['--seed', '7'], values: { seed: 7 } },
  {
    name: 'cup match level at 90, through extra time to minute 120',
    args: ['--seed', '3', '--cup', '--round', '16', '--team1-id', '3', '--team2-id', '5', '--user-club', '5'],
    values: { seed: 3, cup: true, round: 16, team1Id: 3, team2Id: 5, userClub: 5 },
    minute: 120,
  },
  {
    name: 'league match closed early, random provider',
    args: ['--seed', '11', '--close-at', '30', '--provider', 'random'],
    values: { seed: 11, provider: 'random' },
    closeAt: 30,
  },
  {
    name: 'match not watched',
    args: ['--seed', '5', '--not-watched', '--provider', 'random'],
    values: { seed: 5, watched: false, provider: 'random' },
  },
  {
    name: 'tactics given by the host',
    args: ['--seed', '3', '--tactic1', 'storm', '--tactic2', 'fortress', '--round', '12'],
    values: { seed: 3, tactic1: 'storm', tactic2: 'fortress', round: 12 },
  },
];

for (const flow of flows) {
  test(`tick log: ${flow.name}`, () => {
    const match = engine.open(matchFileText(flow.values), { headless: true, closeAt: flow.closeAt ?? 0, trace: true });
    match.runToEnd();
    if (flow.minute) assert.equal(match.minute, flow.minute);
    assertSameLog(match.takeTrace(), programTrace(flow.args));
    match.free();
  });
}

// Played as the page plays it: one tick's time after another, a tactic change, a substitution
// raised on the panel, looks back (which must change nothing) and the close picture clicked.
// The match file it saves is played again by the program.
test('tick log: a match played on timers with a substitution, a tactic, looking back and a close', () => {
  const match = engine.open(matchFileText({ seed: 21, team2Id: 4, userClub: 4 }), { trace: true });
  let substituted = false;
  for (let step = 0; step < 4000 && match.state !== 'ended'; ++step) {
    match.advance(50);
    if (step === 700) assert.ok(match.setTactic('storm'));
    if (step === 900) match.seek(match.playTime - 10000);
    if (step >= 900 && step < 960) match.seek(match.viewTime + 25);
    if (step === 960) match.seek(match.playTime);
    if (!substituted && step >= 1200 && match.substitutionsOffered) substituted = match.substitute(2, 3);
    if (step === 1500) {
      const goal = match.moments().find((m) => m.kind === 'shot');
      if (goal) match.seek(goal.time);
      match.seek(1e12);
    }
    if (step === 2200) match.close();
    if (match.state === 'closed') break;
  }
  assert.ok(substituted, 'the substitution was raised');
  assert.equal(match.state, 'closed');
  const file = match.matchFile();
  assert.match(file, /^substitution \d+ \d+ 2 3$/m);
  assert.match(file, /^tactic \d+ \d+ 2 storm$/m);
  assert.match(file, /^close \d+ \d+$/m);
  const path = join(work, 'played.kmatch');
  writeFileSync(path, file);
  assertSameLog(match.takeTrace(), programTrace(['--replay', path]));
  match.free();
});

// Played as the page plays it, through the watching: pace steps, the tactic key, looking back
// with the keys (and the last goal again), the pause and the statistics screen holding the
// match, the substitution screen opened when it opens and "Заменить", then Esc twice. The match
// file it saves is played again by the program, to the same ticks.
test('tick log: a match watched through the keys, the side screens and Esc', () => {
  const match = engine.open(matchFileText({ seed: 21, team2Id: 4, userClub: 4 }), { trace: true });
  const { actions, keys } = engine.watchTable;
  let substituted = false;
  for (let step = 0; step < 6000 && match.state !== 'closed'; ++step) {
    match.paceSteps(1);
    if (step === 700) assert.ok(match.key('1'.codePointAt(0), 0));
    if (step === 900) assert.ok(match.key(keys.Left, 0) && match.viewing);
    if (step === 1000) assert.ok(match.act(actions.ReplayGoal));
    if (step === 1100) {
      assert.ok(match.act(actions.Pause));
      const now = match.playTime;
      match.paceSteps(100);
      assert.equal(match.playTime, now, 'paused: the match stands');
      assert.ok(match.act(actions.Pause));
      assert.ok(match.openSideScreen('statistics'));
      match.paceSteps(100);
      assert.equal(match.playTime, now, 'the statistics screen holds the match');
      assert.ok(match.act(actions.Escape), 'Esc closes the side screen');
      assert.equal(match.sideScreen, null);
    }
    if (!substituted && step >= 1300 && match.openSideScreen('substitution'))
      substituted = match.chooseSubstitution(1, 2) === 'substituted';
    if (step === 2600) {
      assert.ok(match.act(actions.Escape));
      assert.notEqual(match.state, 'closed', 'one Esc only asks');
      assert.ok(match.act(actions.Escape));
    }
  }
  assert.ok(substituted, 'the substitution was made');
  assert.equal(match.state, 'closed');
  const file = match.matchFile();
  assert.match(file, /^substitution \d+ \d+ 2 3$/m);
  assert.match(file, /^tactic \d+ \d+ 2 storm$/m);
  assert.match(file, /^close \d+ \d+$/m);
  const path = join(work, 'watched.kmatch');
  writeFileSync(path, file);
  assertSameLog(match.takeTrace(), programTrace(['--replay', path]));
  match.free();
});

// The library's C interface, built into the same WebAssembly module, as a C host calls it:
// a match file played to its end through the tick hook gives the program's log, and a guarded
// call is refused with a status while the match plays on (its checks throw and catch inside).
test('C interface in WebAssembly: tick hook log and a refused call', async () => {
  const { default: create } = await import(pathToFileURL(join(packageDir, 'kestrava_engine.mjs')).href);
  const c = await create({ wasmBinary: readFileSync(join(packageDir, 'kestrava_engine.wasm')) });
  const tickLog = c.cwrap('kwc_tick_log', 'number', ['string', 'number']);
  for (const [values, args, minute] of [
    [{ seed: 7 }, ['--seed', '7'], 0],
    [{ seed: 11, provider: 'random' }, ['--seed', '11', '--close-at', '30', '--provider', 'random'], 30],
  ]) {
    const ptr = tickLog(matchFileText(values), minute);
    assert.ok(ptr, c.UTF8ToString(c._kwc_error()));
    const log = c.UTF8ToString(ptr);
    c._kwc_free(ptr);
    assertSameLog(log, programTrace(args));
  }
  assert.equal(c._kwc_refused_time(), 1, 'KESTRAVA_INVALID_ARGUMENT');
  assert.match(c.UTF8ToString(c._kwc_error()), /^KESTRAVA_INVALID_ARGUMENT: ./);
  assert.equal(tickLog('kestrava-match 1\nseed x\n', 0), 0);
  assert.match(c.UTF8ToString(c._kwc_error()), /^KESTRAVA_BAD_MATCH_FILE: .*line 2/);
});

test('a damaged match file is refused with one line', () => {
  const good = matchFileText({ seed: 1 });
  for (const [text, pattern] of [
    [good.replace('seed 1', 'seed x'), /line 2/],
    [good.replace('end\n', ''), /./],
    ['', /./],
    [good.replace('competition league', 'competition chess'), /line 3/],
  ]) {
    assert.throws(() => engine.open(text), (e) => e.name === 'Error' || e.constructor.name === 'MatchFileError');
    try {
      engine.open(text);
    } catch (e) {
      assert.match(e.message, pattern);
      assert.ok(!e.message.includes('\n'), 'one line');
    }
  }
});

// The pitch the page draws at a tick is the program's recorded frame of that tick, pixel for
// pixel: the frames drawn by the WebAssembly engine over the program's pitch picture are
// found, in order, among the frames of `--record` (which shows each frame as long as it stands,
// below a caption strip).
test('frames: the page\'s pitch at chosen ticks equals the program\'s recorded frames', () => {
  const strip = 24;
  const width = 465;
  const height = 145;
  const gif = join(work, 'match.gif');
  execFileSync(program, ['--headless', '--seed', '7', '--close-at', '2', '--record', gif], {
    stdio: 'ignore',
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', HOME: work, XDG_CONFIG_HOME: work },
  });
  execFileSync('convert', [gif, '-coalesce', '-depth', '8', `rgba:${join(work, 'frame-%d.raw')}`]);
  const recorded = [];
  for (let i = 0; ; ++i) {
    let raw;
    try {
      raw = readFileSync(join(work, `frame-${i}.raw`));
    } catch {
      break;
    }
    recorded.push(raw.subarray(strip * width * 4).toString('base64'));
  }
  assert.ok(recorded.length > 50, 'the program recorded the match');

  const pitch = { data: new Uint8Array(execFileSync('convert', [join(root, 'assets/pitch.png'), '-depth', '8', 'rgba:-'])) };
  const match = engine.open(matchFileText({ seed: 7 }), { headless: true, closeAt: 2 });
  match.setPitch(pitch);
  const image = { data: new Uint8Array(width * height * 4) };
  const chosen = new Set([1, 20, 45, 61, 62, 80, 101]);
  let from = 0;
  let seen = 0;
  while (match.state !== 'closed' && match.advance(50)) {
    if (!chosen.has(match.ticks)) continue;
    chosen.delete(match.ticks); // a tick stands still under a banner: each is looked at once
    assert.ok(match.drawInto(image));
    const at = recorded.indexOf(Buffer.from(image.data).toString('base64'), from);
    assert.ok(at >= 0, `tick ${match.ticks}: the frame is among the program's recorded frames, after the last one found`);
    from = at;
    ++seen;
  }
  assert.equal(seen, 7);
  match.free();
});

test('runToEnd ends a match opened for watching too, a level cup match at minute 120', () => {
  const match = engine.open(matchFileText({ seed: 3, cup: true, round: 16, team1Id: 3, team2Id: 5, userClub: 5 }));
  match.advance(30000);
  assert.equal(match.state, 'play');
  const result = match.runToEnd();
  assert.equal(match.state, 'closed');
  assert.equal(match.minute, 120);
  assert.equal(result.goals1, result.goals2, 'level when it closed');
  assert.notEqual(result.decidedGoals1, result.decidedGoals2, 'a cup match is decided');
  match.free();
});

test('match files: the engine judges every file of the corpus as the program does, byte for byte as read', () => {
  const differing = [];
  for (const path of corpusFiles(root, work, matchFileText)) {
    const name = basename(path);
    const verdict = programVerdict(program, path, work);
    let engineSays;
    try {
      const match = engine.open(new Uint8Array(readFileSync(path)), { headless: true });
      const { goals1, goals2 } = match.runToEnd();
      match.free();
      engineSays = `plays to ${goals1}:${goals2}`;
    } catch (e) {
      assert.ok(e instanceof MatchFileError, `${name}: ${e}`);
      engineSays = `${name}: ${e.message}`;
    }
    const programSays = verdict.message ?? `plays to ${verdict.score.join(':')}`;
    if (engineSays !== programSays) differing.push(`${name}\n  engine:  ${engineSays}\n  program: ${programSays}`);
  }
  assert.deepEqual(differing, [], `verdicts differ:\n${differing.join('\n')}`);
});

test('every number is checked where it enters the bridge, and refused with a clear error', async () => {
  const text = matchFileText({ seed: 7 });
  const match = engine.open(text);
  const image = (width, height, bytes = width * height * 4) => ({ width, height, data: new Uint8ClampedArray(bytes) });
  const refused = [
    [() => match.advance(NaN), TypeError, /^advance: the time to run is a number of ms, not NaN$/],
    [() => match.advance('abc'), TypeError, /not 'abc'$/],
    [() => match.advance(-50), RangeError, /^advance: the time to run is 0\.\.3600000 ms .*, not -50$/],
    [() => match.advance(Infinity), RangeError, /not Infinity$/],
    [() => match.advance(3600001), RangeError, /not 3600001$/],
    [() => engine.open(text, { headless: true, closeAt: 2e9 }), RangeError,
      /^open: closeAt: a minute is 1\.\.100000 \(0: not closed early\), not 2000000000$/],
    [() => engine.open(text, { headless: true, closeAt: -1 }), RangeError, /not -1$/],
    [() => engine.open(text, { headless: true, closeAt: 30.5 }), RangeError, /not 30\.5$/],
    [() => engine.open(text, { headless: true, closeAt: NaN }), RangeError, /not NaN$/],
    [() => engine.open(text, { headless: true, closeAt: '30' }), TypeError, /closeAt is a minute/],
    [() => engine.open(42), TypeError, /a match file is its text/],
    [() => match.setPitch({ data: new Uint8Array(10) }), RangeError,
      /^setPitch: the pitch picture is 465 x 145 RGBA pixels \(269700 bytes\), not 10 bytes$/],
    [() => match.setPitch(image(930, 290)), RangeError, /not 930 x 290$/],
    [() => match.setPitch(image(465, 145, 465 * 145 * 4 + 4)), RangeError, /not 269704 bytes$/],
    [() => match.setPitch({ data: [1, 2, 3] }), TypeError, /RGBA bytes$/],
    [() => match.act(9), RangeError, /^action: no watching action has the number 9$/],
    [() => match.act(NaN), RangeError, /number 0$/],
    [() => match.paceSteps(-1), RangeError, /^paceSteps: a count of steps is 0\.\.72000, not -1$/],
    [() => match.paceSteps(1.5), RangeError, /not 1\.5$/],
    [() => match.paceSteps(72001), RangeError, /not 72001$/],
    [() => match.chooseSubstitution(0, 0), RangeError, /^substitute: the substitution screen is not open$/],
  ];
  for (const [call, kind, message] of refused)
    assert.throws(call, (e) => e instanceof kind && message.test(e.message), String(call));
  assert.equal(match.setPace(0.1), false);
  assert.equal(match.setPace(Infinity), false);
  assert.equal(match.pace, 1);
  assert.equal(match.now, 0, 'nothing refused moved the match');
  // The bounds themselves are taken.
  assert.equal(match.advance(0), true);
  assert.equal(match.advance(3600000), false, 'an hour runs the match through its walk-off');
  assert.equal(match.state, 'ended');
  match.setPitch(image(465, 145));
  for (const closeAt of [0, 1, 100000]) engine.open(text, { headless: true, closeAt }).free();
  match.free();

  // The bridge's own calls, as the module exports them, check the same.
  const { default: create } = await import(pathToFileURL(join(packageDir, 'kestrava_engine.mjs')).href);
  const c = await create({ wasmBinary: readFileSync(join(packageDir, 'kestrava_engine.wasm')) });
  const bytes = new TextEncoder().encode(text);
  const ptr = c._kw_alloc(bytes.length);
  c.HEAPU8.set(bytes, ptr);
  assert.equal(c._kw_open(ptr, bytes.length, 1, 2e9, 0), -1);
  assert.match(c.UTF8ToString(c._kw_error()), /^closeAt: a minute is 1\.\.100000/);
  const handle = c._kw_open(ptr, bytes.length, 0, 0, 0);
  assert.ok(handle > 0);
  assert.equal(c._kw_advance(handle, NaN), -1);
  assert.match(c.UTF8ToString(c._kw_error()), /^advance: .* not NaN$/);
  assert.equal(c._kw_now(handle), 0);
  assert.equal(c._kw_set_pitch(handle, ptr, bytes.length), 0, 'a buffer smaller than the pitch is not read');
  assert.match(c.UTF8ToString(c._kw_error()), /^setPitch: /);
  assert.equal(c._kw_frame(handle), 0, 'no pitch was taken');
  c._kw_free(ptr);
});

test('matchFileText without a seed draws one and writes it: the file plays the same match again', () => {
  const seeds = new Set();
  for (let i = 0; i < 3; ++i) {
    const file = matchFileText();
    const seed = /^seed (\d+)$/m.exec(file)?.[1];
    assert.ok(seed, 'the file holds its seed');
    assert.ok(BigInt(seed) <= 2n ** 63n - 1n);
    seeds.add(seed);
    if (i > 0) continue;
    const logs = [0, 1].map(() => {
      const match = engine.open(file, { headless: true, closeAt: 20, trace: true });
      match.runToEnd();
      const log = match.takeTrace();
      match.free();
      return log;
    });
    assert.equal(logs[0], logs[1], 'the same match twice');
    const path = join(work, 'drawn.kmatch');
    writeFileSync(path, file);
    const opened = engine.open(file, { headless: true, trace: true });
    opened.runToEnd();
    assertSameLog(opened.takeTrace(), programTrace([path]));
    opened.free();
  }
  assert.equal(seeds.size, 3, 'each call a new match');
});

test('a closed match offers no substitution, and a banner up goes with the close as in the window', () => {
  const match = engine.open(matchFileText({ seed: 7 }));
  while (!match.substitutionsOffered) match.advance(50);
  while (!match.banner) match.advance(50);
  const banner = match.banner;
  match.close();
  assert.equal(match.state, 'closed');
  assert.equal(match.banner, null, `the ${banner} banner closed with the match`);
  assert.equal(match.substitutionsOffered, false);
  assert.equal(match.substitute(2, 3), false);
  assert.equal(match.setTactic('storm'), false);
  assert.doesNotMatch(match.matchFile(), /^(substitution|tactic) /m);
  match.free();
});

// The header is the view's: a league matchday or a cup stage, as the match screen shows it
// when it is shown, and it stays so while the cup match goes into extra time and is decided
// (the match's mode changes then; only the cup's own mode names a stage).
test('the competition header: league and cup, kept through extra time and the decision', () => {
  for (const [values, header] of [
    [{ seed: 7, round: 12 }, 'Чемпионат России :  12 тур'],
    [{ seed: 3, cup: true, round: 16, team1Id: 3, team2Id: 5, userClub: 5 }, 'Кубок России :  1/4 финала'],
    [{ seed: 3, cup: true, round: 26 }, 'Кубок России :  финал'],
  ]) {
    const match = engine.open(matchFileText(values));
    assert.equal(match.header, header);
    let extraTime = false;
    while (match.advance(1000) && match.minute < 121) extraTime ||= match.state === 'extra-time';
    if (values.cup && values.round === 16) assert.ok(extraTime, 'seed 3 goes into extra time');
    match.close();
    assert.equal(match.header, header);
    match.free();
  }
});

// The window's banner takes every click while it is up; the page's lies over the pitch only,
// so the links do nothing then, and work again once it has gone.
test('a side screen does not open while a banner is up', () => {
  const match = engine.open(matchFileText({ seed: 7 }));
  while (match.screen().banner === null) match.paceSteps(1);
  assert.equal(match.openSideScreen('statistics'), false);
  assert.equal(match.openSideScreen('substitution'), false);
  assert.equal(match.sideScreen, null);
  while (match.screen().banner !== null) match.paceSteps(1);
  assert.equal(match.openSideScreen('statistics'), true);
  assert.equal(match.sideScreen, 'statistics');
  match.free();
});

// With the host's squad the substitution screen lists the user's team as its sheet stands,
// as the window lists it: "number name", and only the bench the squad has.
test('the substitution lists of a host\'s squad are its players, as in the window', () => {
  const path = join(work, 'squads.kmatch');
  execFileSync(program, ['--headless', '--squads', join(root, 'examples/squads/strong_against_weak.json'), '--seed', '7',
    '--close-at', '1', '--save-match', path], { stdio: 'ignore', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', HOME: work, XDG_CONFIG_HOME: work } });
  const file = readFileSync(path, 'utf8').split('\n').filter((line) => !/^(close|stop) /.test(line)).join('\n');
  const listed = (list) => file.split('\n').filter((line) => line.startsWith(`player 2 ${list} `))
    .map((line) => { const w = line.split(' '); return `${w[5]} ${w.slice(13).join(' ')}`; });
  // The squads' match is the program's, tick for tick.
  const headless = engine.open(file, { headless: true, trace: true });
  headless.runToEnd();
  writeFileSync(join(work, 'squads-open.kmatch'), file);
  assertSameLog(headless.takeTrace(), programTrace(['--replay', join(work, 'squads-open.kmatch')]));
  headless.free();
  const match = engine.open(file);
  while (!match.openSideScreen('substitution')) match.paceSteps(1);
  assert.deepEqual(match.substitutionLists(), { fieldPlayers: listed('pitch'), bench: listed('bench') });
  assert.ok(listed('bench').length > 0 && listed('bench').length < 4, 'the squad has a bench of its own size');
  assert.equal(match.chooseSubstitution(2, 0), 'substituted');
  match.free();
});

// A match nobody watches, closed by its host later than its first tick, plays again from its
// own file on the page as in the program: the file's close stands where it says.
test('a match not watched closes where its file says, on the page as in the program', () => {
  const file = matchFileText({ seed: 7, watched: false }).replace(/^end$/m, 'close 11600 2\nend');
  const path = join(work, 'not_watched.kmatch');
  writeFileSync(path, file);
  for (const headless of [true, false]) {
    const match = engine.open(file, { headless, trace: true });
    match.runToEnd();
    assertSameLog(match.takeTrace(), programTrace([path]));
    assert.match(match.matchFile(), /^close 11600 \d+$/m, 'its own file keeps the close');
    match.free();
  }
});

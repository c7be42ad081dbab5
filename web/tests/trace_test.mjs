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
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const program = process.env.KESTRAVA_PROGRAM ?? join(root, 'build/kestrava');
const packageDir = process.env.KESTRAVA_PACKAGE ?? join(root, 'build-web/package');
const { loadEngine, matchFileText } = await import(pathToFileURL(join(packageDir, 'index.mjs')).href);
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

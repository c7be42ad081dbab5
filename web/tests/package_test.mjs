// The npm package kestrava-engine as a host installs it: `npm pack` makes the tarball, it is
// installed into a new project (from the file, nothing fetched), examples/node_host.mjs plays
// its matchday there with the same results as the program, examples/squads_host.mjs plays two
// squads to the same figures as the program replaying its match file, and a CommonJS host
// requires it. Then what a host's match gives, each against the program or the C interface's
// own words: the statistics, every player's figures and the events as the program's JSON has
// them, the squads' checks, both teams' calls and sheets, the state for a host's renderer, a
// result provider of the host's own, and the errors.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const packageDir = process.env.KESTRAVA_PACKAGE ?? join(root, 'build-web/package');
const program = process.env.KESTRAVA_PROGRAM ?? join(root, 'build/kestrava');
const kestrava = await import(pathToFileURL(join(packageDir, 'index.mjs')).href);
const { loadEngine, matchFileText, MatchFreedError, ProviderError, SquadError, MATCH_EVENT, PLAY_PHASE } = kestrava;
const engine = await loadEngine();
const programEnv = (home) => ({ ...process.env, QT_QPA_PLATFORM: 'offscreen', HOME: home, XDG_CONFIG_HOME: home });

// The program's JSON result of a match file (the first match of --json).
function programJson(work, file) {
  const path = join(work, `replay-${Math.random().toString(36).slice(2)}.kmatch`);
  writeFileSync(path, file);
  const json = execFileSync(program, ['--headless', '--replay', path, '--json'], { encoding: 'utf8', env: programEnv(work) });
  return JSON.parse(json).matches[0];
}
const strongAgainstWeak = () => JSON.parse(readFileSync(join(root, 'examples/squads/strong_against_weak.json'), 'utf8'));

test('npm pack, install into a new project, run examples/node_host.mjs', () => {
  const work = mkdtempSync(join(tmpdir(), 'kestrava-package-'));
  try {
    const npm = (args, cwd) =>
      execFileSync('npm', [...args, '--no-audit', '--no-fund', '--offline'], {
        cwd,
        encoding: 'utf8',
        env: { ...process.env, npm_config_cache: join(work, 'npm-cache'), npm_config_update_notifier: 'false' },
      });
    npm(['pack', '--pack-destination', work], packageDir);
    const tarball = readdirSync(work).find((f) => /^kestrava-engine-.*\.tgz$/.test(f));
    assert.ok(tarball, 'npm pack made the tarball');
    const listing = execFileSync('tar', ['-tzf', join(work, tarball)], { encoding: 'utf8' });
    for (const file of ['index.mjs', 'squads.mjs', 'index.cjs', 'index.d.ts', 'index.d.cts', 'kestrava_engine.mjs',
      'kestrava_engine.wasm', 'package.json', 'LICENSE'])
      assert.match(listing, new RegExp(`^package/${file.replace('.', '\\.')}$`, 'm'));

    const host = join(work, 'host');
    execFileSync('mkdir', ['-p', host]);
    writeFileSync(join(host, 'package.json'), JSON.stringify({ name: 'a-host', private: true, type: 'module' }));
    npm(['install', join(work, tarball)], host);
    // The licence it names is the one it carries: the project's MIT licence.
    const installed = join(host, 'node_modules/kestrava-engine');
    assert.equal(JSON.parse(readFileSync(join(installed, 'package.json'), 'utf8')).license, 'MIT');
    assert.equal(readFileSync(join(installed, 'LICENSE'), 'utf8'), readFileSync(join(root, 'LICENSE'), 'utf8'));
    assert.match(readFileSync(join(root, 'LICENSE'), 'utf8'), /^MIT License\n/);
    copyFileSync(join(root, 'examples/node_host.mjs'), join(host, 'node_host.mjs'));
    const out = execFileSync('node', ['node_host.mjs'], { cwd: host, encoding: 'utf8' });
    assert.match(out, /^League, matchday 12$/m);
    assert.equal(out.match(/^\S.* \d+:\d+  \S/gm).length, 5, 'four league results and the cup tie');
    assert.match(out, /Кубок России :  1\/4 финала/);

    // The first fixture as the program plays it.
    const json = execFileSync(
      program,
      ['--headless', '--json', '--seed', '2026', '--round', '12', '--team1-id', '1', '--team2-id', '2', '--user-club', '6',
        '--provider', 'random'],
      { encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', HOME: work, XDG_CONFIG_HOME: work } },
    );
    const [g1, g2] = JSON.parse(json).matches[0].final_score;
    assert.match(out, new RegExp(`^Volga Tver\\s+${g1}:${g2}  Iskra Kolomna$`, 'm'));

    // Two squads, the other team's tactic at minute 60, every player's figures: the program
    // replaying the match file the host kept gives the same figures for every player.
    copyFileSync(join(root, 'examples/squads_host.mjs'), join(host, 'squads_host.mjs'));
    const squadsOut = execFileSync('node', ['squads_host.mjs', '7', 'kept.kmatch'], { cwd: host, encoding: 'utf8' });
    assert.match(squadsOut, /^minute 60: team 2 plays storm \(taken\)$/m);
    const replayed = programJson(work, readFileSync(join(host, 'kept.kmatch'), 'utf8'));
    assert.match(squadsOut, new RegExp(`^result ${replayed.final_score.join(':')}$`, 'm'));
    assert.deepEqual(replayed.tactics, ['defence', 'storm']);
    const printed = [...squadsOut.matchAll(/^ {2}(\d+) +(.+?) +(\d+) +(\d+) +(\d+) +(\d+) +(\d+) +(\d+) +(\d+)\/(\d+) +(\d+) {2}id (\d+)$/gm)]
      .map((r) => r.slice(1).map((v, k) => (k === 1 ? v : Number(v))));
    const expected = replayed.players.flat().map((p) => [p.number, p.name, p.goals, p.shots, p.fouls_committed,
      p.fouls_suffered, p.touches, p.minutes, p.substituted_on, p.substituted_off, p.distance_metres, p.id]);
    assert.equal(printed.length, 16 + 13, 'every player of both squads printed');
    assert.deepEqual(printed, expected);

    // A CommonJS host: require gives loadEngine and the whole module, the same match.
    writeFileSync(join(host, 'common.cjs'), [
      "const { loadEngine, load } = require('kestrava-engine');",
      '(async () => {',
      '  const engine = await loadEngine();',
      '  const { matchFileText, SquadError } = await load();',
      "  const match = engine.open(matchFileText({ seed: 2026, round: 12, team1Id: 1, team2Id: 2, userClub: 6, provider: 'random' }), { headless: true });",
      '  const { goals1, goals2 } = match.runToEnd();',
      "  console.log(`${goals1}:${goals2} ${typeof SquadError}`);",
      '})();',
    ].join('\n'));
    assert.equal(execFileSync('node', ['common.cjs'], { cwd: host, encoding: 'utf8' }), `${g1}:${g2} function\n`);

    // The types as a TypeScript host meets them, as an ES module and through require: they
    // compile strictly, and say what is wrong (each @ts-expect-error must find its error).
    writeFileSync(join(host, 'typed.mts'), `
      import { loadEngine, codeName, MATCH_EVENT, SquadError, ProviderError, type Squads, type PlayerFigures,
        type RenderState, type MatchEvent, type SheetPlace, type CallOutcome } from 'kestrava-engine';
      const engine = await loadEngine();
      const squads: Squads = { team1: { name: 'A', pitch: [{ id: 1, name: 'x', number: 1, ratings: { pace: 60 } }] } };
      const match = engine.newMatch({ seed: 7, squads, userTeam: 2 }, { headless: true });
      const outcome: CallOutcome = match.setTacticFor(2, 'storm');
      match.setResultProvider((id1, id2) => [id1 % 3, id2 % 3]);
      match.setResultProvider(null);
      const possession: number = match.statistics().possession[0];
      const players: PlayerFigures[] = match.players(1);
      const event: MatchEvent | undefined = match.events()[0];
      const id: number | null | undefined = event?.playerId;
      let state: RenderState = match.renderState();
      state = match.renderState(state);
      const name: string | undefined = codeName(MATCH_EVENT, state.matchEvent);
      const place: SheetPlace['place'] = match.teamSheet(1, { at: 0 })[0].place;
      const fault = (e: unknown) => (e instanceof SquadError ? [e.team, e.part, e.row, e.field] : e instanceof ProviderError);
      // @ts-expect-error there are teams 1 and 2
      match.setTacticFor(3, 'storm');
      // @ts-expect-error no such tactic
      match.setTactic('stormm');
      // @ts-expect-error a squad's player has a shirt number
      const bad: Squads = { team1: { pitch: [{ id: 1, name: 'x' }] } };
      export { outcome, possession, players, id, name, place, fault, bad };
    `);
    writeFileSync(join(host, 'common.cts'), `
      import kestrava = require('kestrava-engine');
      export const played = kestrava.loadEngine().then(async (engine) => {
        const { PITCH_WIDTH } = await kestrava.load();
        return engine.newMatch({ seed: 1 }).minute + PITCH_WIDTH;
      });
    `);
    execFileSync(join(root, 'web/node_modules/.bin/tsc'), ['--noEmit', '--strict', '--target', 'es2022', '--module',
      'nodenext', '--moduleResolution', 'nodenext', '--lib', 'es2022', 'typed.mts', 'common.cts'],
    { cwd: host, encoding: 'utf8' });
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});

// ---- A host's match ------------------------------------------------------------------------

const scratch = mkdtempSync(join(tmpdir(), 'kestrava-host-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));

// A match of both squads with calls for both teams (tactics, and substitutions queued behind
// one another), kept as its match file: the program's JSON of that file is what the package
// must give as numbers.
test('statistics, every player and the events as numbers: as the program\'s JSON has them', () => {
  const match = engine.newMatch({ seed: 11, team1Id: 3, team2Id: 5, userClub: 3, squads: strongAgainstWeak() },
    { headless: true });
  while (match.minute < 30 && match.advance(1000));
  assert.equal(match.substituteFor(2, 4, 1), 'taken');
  assert.equal(match.substituteFor(1, 9, 2), 'taken', 'waits its turn behind team 2\'s');
  assert.equal(match.setTacticFor(1, 'attack'), 'taken');
  while (match.minute < 60 && match.advance(1000));
  assert.equal(match.setTacticFor(2, 0), 'taken');
  match.runToEnd();
  const json = programJson(scratch, match.matchFile());

  const s = match.statistics();
  assert.deepEqual(
    [s.goals, s.penalties, s.penaltyGoals, s.shots, s.freeKicks, s.corners, s.possession, s.tactics],
    [json.goals, json.penalties, json.penalty_goals, json.shots, json.free_kicks, json.corners, json.possession,
      json.tactics]);
  assert.equal(s.minutes, 90);
  assert.deepEqual(s.possession, s.possessionMinutes.map((p) => Math.round((p / s.minutes) * 100)));

  const snake = (key) => key.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`);
  for (const team of [1, 2]) {
    const players = match.players(team);
    assert.equal(players.length, json.players[team - 1].length);
    players.forEach((p, k) => {
      const j = json.players[team - 1][k];
      for (const key of Object.keys(p).filter((key) => !['team', 'member', 'distancePixels', 'distanceMetres'].includes(key)))
        assert.equal(p[key], j[snake(key)], `team ${team} member ${k} ${key}`);
      assert.deepEqual([p.team, p.member], [team, k]);
      assert.ok(Math.abs(p.distancePixels - j.distance_pixels) <= 0.05 + 1e-9, `${p.name}: ${p.distancePixels} px`);
      assert.ok(Math.abs(p.distanceMetres - j.distance_metres) <= 0.5 + 1e-9, `${p.name}: ${p.distanceMetres} m`);
    });
    assert.equal(players.reduce((n, p) => n + p.shots, 0), s.shots[team - 1], 'the players\' shots add up');
  }

  const events = match.events();
  assert.equal(events.length, json.events.length);
  events.forEach((e, k) => {
    const j = json.events[k];
    const at = `event ${k} (${j.kind} at tick ${j.tick})`;
    assert.deepEqual([e.kind, e.tick, e.minute, e.team], [j.kind, j.tick, j.minute, j.team ?? 0], at);
    if ('player' in j) assert.equal(e.player, j.player, at);
    for (const prefix of ['player', 'off', 'on'])
      if (j[`${prefix}_id`] !== undefined)
        assert.deepEqual([e[`${prefix}Id`], e[`${prefix}Name`], e[`${prefix}Shirt`]],
          [j[`${prefix}_id`], j[`${prefix}_name`], j[`${prefix}_shirt`]], `${at}: ${prefix}`);
    if ('number' in j) assert.equal(e.number, j.number, at);
    if (j.kind === 'substitution') assert.deepEqual([e.off, e.on], [j.off, j.on], at);
    if (j.score) assert.deepEqual(e.score, j.score, at);
    if (j.kind === 'goal') assert.deepEqual([e.penalty, e.ownGoal], [j.penalty, j.own_goal], at);
    if (j.kind === 'tactic') assert.equal(e.tactic, j.tactic, at);
    if (e.player === null) assert.deepEqual([e.playerTeam, e.playerId], [0, null], at);
  });
  const kinds = events.map((e) => e.kind);
  assert.equal(kinds.filter((k) => k === 'substitution').length, 2);
  assert.equal(kinds.filter((k) => k === 'tactic').length, 2);
  assert.ok(events.some((e) => e.kind === 'goal' && e.playerName), 'a goal names its scorer');
  match.free();
});

// The squads' checks are the engine's, with the words of the program's squads file reader for
// the shape: one line naming the place, and the place as fields.
test('bad squads are refused with one message naming the place', () => {
  const squad = () => strongAgainstWeak().team1;
  const withPlayer = (row, change) => {
    const s = squad();
    change(s.pitch[row - 1]);
    return { team1: s };
  };
  const cases = [
    [withPlayer(3, (p) => delete p.number), 'team 1, pitch row 3, number: missing; every player wears a shirt number 1..99',
      { team: 1, part: 'pitch', row: 3, field: 'number' }],
    [withPlayer(5, (p) => { p.ratings.pace = 0; }),
      'team 1, pitch row 5, rating "pace": 0 is out of range; ratings are whole numbers 1..99'],
    [withPlayer(5, (p) => { p.ratings.pace = 100; }), /rating "pace": 100 is out of range/],
    [withPlayer(5, (p) => { p.ratings.passing = 50.5; }),
      'team 1, pitch row 5, rating "passing": 50.5 is not a whole number; ratings are whole numbers 1..99'],
    [withPlayer(5, (p) => { p.ratings.speed = 60; }), /^team 1, pitch row 5, ratings: unknown rating "speed"; /],
    [(() => { const s = squad(); s.pitch.push({ ...s.bench[0], number: 77, id: 777 }); return { team1: s }; })(),
      'team 1, pitch: 12 players; eleven play, row 1 the keeper', { team: 1, part: 'team', row: 0, field: 'pitch' }],
    [{ team2: { ...squad(), pitch: [] } }, 'team 2, pitch: no players, so no keeper; eleven play, row 1 the keeper'],
    [{ team2: { name: 'x' } }, 'team 2, pitch: missing; eleven play, row 1 the keeper'],
    [withPlayer(2, (p) => { p.number = 1; }), 'team 1, pitch row 2, number: 1 is worn by another player of the team'],
    [withPlayer(2, (p) => { p.id = 1001; }), /^team 1, pitch row 2, id: 1001 is another player's of the team$/],
    [withPlayer(7, (p) => { p.name = 'Иван\nПетров'; }),
      'team 1, pitch row 7, name: not valid UTF-8 text, or it holds control characters'],
    [withPlayer(7, (p) => { p.name = 'x'.repeat(10240); }), 'team 1, pitch row 7, name: 10240 characters; a name has at most 40'],
    [withPlayer(7, (p) => { p.name = 7; }), 'team 1, pitch row 7, name: a number, not a text'],
    [withPlayer(1, (p) => { p.id = -3; }), /^team 1, pitch row 1, id: -3 is out of range; ids are whole numbers 0\.\.9007199254740991$/],
    [withPlayer(1, (p) => { p.captain = true; }), /^team 1, pitch row 1: unknown field "captain"; /],
    [{ team1: { ...squad(), bench: [...squad().bench, ...Array.from({ length: 9 }, (_, k) => ({ id: 9000 + k, name: `R${k}`, number: 80 + k }))] } },
      'team 1, bench: 13 players; a bench has at most 12'],
    [{ team3: squad() }, /^unknown field "team3"/],
    ['squads', /^squads: a text; the squads are an object/],
  ];
  for (const [squads, message, place] of cases) {
    assert.throws(() => engine.newMatch({ seed: 1, squads }), (e) => {
      assert.ok(e instanceof SquadError, `${e.name}: ${e.message}`);
      if (typeof message === 'string') assert.equal(e.message, message);
      else assert.match(e.message, message);
      if (place) assert.deepEqual({ team: e.team, part: e.part, row: e.row, field: e.field }, place);
      return true;
    });
  }
  // The bench may be left out or short: the substitutions are the bench's own rows.
  const short = squad();
  short.bench = short.bench.slice(0, 1);
  const match = engine.newMatch({ seed: 1, squads: { team2: short } });
  assert.throws(() => match.substituteFor(2, 3, 2), /^RangeError: substituteFor: team 2's bench rows are 1\.\.1, not 2$/);
  assert.equal(match.substituteFor(2, 3, 1), 'taken');
  match.free();
  assert.throws(() => matchFileText({ seed: 1, squads: { team1: squad() } }), TypeError, 'the plain writer leaves squads to the engine');
});

// A match file with squads, written and read: the squads and the user's team go with it.
test('squads in a match file, written and read again; squads of 50s play as no squads', () => {
  const match = engine.newMatch({ seed: 5, userTeam: 2, squads: strongAgainstWeak() }, { headless: true, trace: true });
  match.runToEnd();
  const file = match.matchFile();
  assert.match(file, /^kestrava-match 2$/m);
  assert.match(file, /^user-team 2$/m);
  assert.match(file, /^player 2 pitch 1 2001 1 /m);
  const again = engine.open(file, { headless: true, trace: true });
  again.runToEnd();
  assert.equal(again.takeTrace(), match.takeTrace());
  assert.deepEqual([again.players(1), again.players(2)], [match.players(1), match.players(2)]);
  assert.equal(again.userTeam, 2);
  again.free();
  match.free();

  const fifties = strongAgainstWeak();
  for (const t of [fifties.team1, fifties.team2])
    for (const p of [...t.pitch, ...t.bench]) for (const key of Object.keys(p.ratings)) p.ratings[key] = 50;
  const logs = [engine.newMatch({ seed: 7, squads: fifties }, { headless: true, trace: true }),
    engine.open(matchFileText({ seed: 7 }), { headless: true, trace: true })].map((m) => {
    m.runToEnd();
    const log = m.takeTrace();
    m.free();
    return log;
  });
  assert.equal(logs[0], logs[1], 'every tick the same');
});

test('calls for either team, and the team sheet now and looked back at', () => {
  const match = engine.newMatch({ seed: 21, squads: strongAgainstWeak() });
  while (match.minute < 20 && match.advance(1000));
  const before = match.playTime;
  assert.deepEqual(match.teamSheet(2).slice(11).map((p) => p.place), ['bench']);
  assert.equal(match.substituteFor(2, 7, 1), 'taken');
  while (match.minute < 25 && match.advance(1000));
  const sheet = match.teamSheet(2);
  assert.equal(sheet.length, 12, 'every member once');
  assert.deepEqual([sheet[6].place, sheet[6].name, sheet[11].place, sheet[11].row],
    ['pitch', strongAgainstWeak().team2.bench[0].name, 'came-off', 1]);
  assert.equal(sheet[11].name, strongAgainstWeak().team2.pitch[6].name);
  const past = match.teamSheet(2, { at: before });
  assert.deepEqual([past[6].name, past[11].place], [strongAgainstWeak().team2.pitch[6].name, 'bench']);
  assert.equal(match.viewing, false, 'looking at the past sheet leaves the live match shown');
  assert.deepEqual(match.teamSheet(1), match.teamSheet(1, { at: match.playTime }));
  const refused = [
    [() => match.setTacticFor(3, 'storm'), /^setTacticFor: there are teams 1 and 2, not 3$/],
    [() => match.setTacticFor(2, 'stormm'), /^setTacticFor: 'stormm' is no tactic/],
    [() => match.setTacticFor(2, 4), /is no tactic/],
    [() => match.substituteFor(1, 12, 1), /^substituteFor: the pitch row is 1\.\.11, not 12$/],
    [() => match.substituteFor(1, 2, 5), /^substituteFor: the bench row is 1\.\.4, not 5$/],
    [() => match.teamSheet(0), /^teamSheet: there are teams 1 and 2, not 0$/],
    [() => match.teamSheet(1, { at: match.playTime + 1 }), /^teamSheet: at is a moment the match has passed/],
    [() => match.players('1'), /not '1'/],
  ];
  for (const [call, message] of refused) assert.throws(call, (e) => e instanceof RangeError && message.test(e.message));
  while (match.state !== 'ended' && match.advance(60000));
  assert.equal(match.substituteFor(1, 2, 1), 'match-finished');
  match.close();
  assert.deepEqual([match.setTacticFor(1, 'storm'), match.substituteFor(2, 2, 1)], ['match-closed', 'match-closed']);
  match.free();
  const unwatched = engine.newMatch({ seed: 1, watched: false });
  assert.equal(unwatched.setTacticFor(1, 'storm'), 'not-watched');
  unwatched.free();
});

// The state is the tick log's line in numbers: after a tick of open play nothing else moves
// the players and the ball, so the state after it is that tick's line (but the minute, which
// the clock may have moved on since, due at the same moment).
test('the state for a host\'s renderer: the tick log\'s numbers, with the C interface\'s codes', () => {
  const header = readFileSync(join(root, 'include/kestrava/kestrava.h'), 'utf8');
  const codes = (prefix) => Object.fromEntries([...header.matchAll(new RegExp(`KESTRAVA_${prefix}_([A-Z0-9_]+) = (\\d+)`, 'g'))]
    .map(([, name, value]) => [name, Number(value)]));
  assert.deepEqual({ ...MATCH_EVENT }, codes('ME'));
  assert.deepEqual({ ...PLAY_PHASE }, codes('PP'));

  const match = engine.open(matchFileText({ seed: 7 }), { trace: true });
  let state;
  let compared = 0;
  match.takeTrace();
  while (match.advance(50)) {
    state = match.renderState(state);
    const line = match.takeTrace().trim().split(',').map(Number);
    if (line[1] !== MATCH_EVENT.PLAY || state.matchEvent !== MATCH_EVENT.PLAY) continue;
    assert.deepEqual([state.tick, state.matchEvent, state.playPhase, state.ballHolder, ...state.entities],
      [...line.slice(0, 4), ...line.slice(5)]);
    assert.ok(state.minute - line[4] === 0 || state.minute - line[4] === 1, `minute ${state.minute}, line ${line[4]}`);
    ++compared;
  }
  state = match.renderState(state);
  assert.ok(compared > 1000, `${compared} ticks of open play compared`);
  assert.equal(state.entities.length, kestrava.ENTITIES * kestrava.ENTITY_FIELDS);
  assert.equal(kestrava.codeName(MATCH_EVENT, state.matchEvent), 'ENDED');
  match.free();
});

test('a result provider of the host\'s own: asked with the club ids, its answers checked', () => {
  const open = () => {
    const match = engine.open(matchFileText({ seed: 7, team1Id: 31, team2Id: 52 }));
    while (match.minute < 30 && match.advance(1000));
    return match;
  };
  const match = open();
  const asked = [];
  for (const [answer, message] of [
    [[100, 0], /^close: the result provider answered 100:0, goals are 0\.\.99; the match is as it was before the close$/],
    [[-1, 2], /answered -1:2/],
    [[1.5, 0], /^close: the result provider answered \[1\.5,0\], not \[goals1, goals2\] of whole numbers 0\.\.99/],
    [[1], /answered \[1\]/],
    ['2:1', /answered "2:1"/],
    [Promise.resolve([1, 0]), /answered a Promise/],
    [1e12, /answered 1000000000000/],
  ]) {
    match.setResultProvider((id1, id2) => {
      asked.push([id1, id2]);
      return answer;
    });
    assert.throws(() => match.close(), (e) => e instanceof ProviderError && message.test(e.message), String(answer));
    assert.equal(match.state, 'play', 'the close is undone');
  }
  match.setResultProvider(() => { throw new Error('no table yet'); });
  assert.throws(() => match.close(), (e) => e instanceof ProviderError && e.cause?.message === 'no table yet' &&
    /the result provider threw: no table yet/.test(e.message));
  match.setResultProvider(() => { match.advance(50); return [0, 0]; });
  assert.throws(() => match.close(), (e) => /called from the match's own result provider/.test(e.message));
  assert.doesNotMatch(match.matchFile(), /^close /m, 'no close was kept');
  assert.deepEqual(asked[0], [31, 52]);
  match.setResultProvider(() => ({ goals1: 3, goals2: 4 }));
  const shownGoals = [match.goals(1), match.goals(2)];
  const result = match.close();
  assert.deepEqual([result.goals1, result.goals2], [Math.max(3, shownGoals[0]), Math.max(4, shownGoals[1])]);
  match.free();

  // Not watched: the provider gives the result; null gives the file's own back (0:0).
  const unwatched = engine.newMatch({ seed: 3, watched: false, team1Id: 8, team2Id: 9 }, { headless: true });
  unwatched.setResultProvider((a, b) => [a - 6, b - 6]);
  assert.deepEqual(unwatched.runToEnd().goals1 + ':' + unwatched.result().goals2, '2:3');
  unwatched.free();
  const zero = engine.newMatch({ seed: 3, watched: false }, { headless: true });
  zero.setResultProvider(() => [5, 5]);
  zero.setResultProvider(null);
  assert.deepEqual([zero.runToEnd().goals1, zero.result().goals2], [0, 0]);
  zero.free();
  assert.throws(() => open().setResultProvider('random'), TypeError);
});

test('errors say why: a tactic that is none, a freed match, bad values', () => {
  const match = engine.open(matchFileText({ seed: 7 }));
  assert.throws(() => match.setTactic('stormm'),
    /^RangeError: setTactic: 'stormm' is no tactic: storm, attack, defence or fortress \(or 0\.\.3\)$/);
  assert.throws(() => match.substitute(0, 1), /^RangeError: substitute: the pitch row is 1\.\.11, not 0$/);
  assert.throws(() => match.advance(-50), RangeError);
  match.free();
  match.free();
  assert.equal(match.freed, true);
  for (const call of [() => match.minute, () => match.state, () => match.advance(50), () => match.statistics(),
    () => match.players(1), () => match.events(), () => match.renderState(), () => match.teamSheet(1),
    () => match.setTacticFor(1, 'storm'), () => match.runToEnd(), () => match.matchFile(), () => match.result()])
    assert.throws(call, MatchFreedError, String(call));
  assert.throws(() => engine.newMatch({ seed: 1, round: 300 }),
    /^MatchFileError: matchFileText: 'round' must be a whole number from 0 to 255, not '300'$/);
  assert.throws(() => engine.newMatch({ seed: 1, userTeam: 3 }), /^RangeError: matchFileText: userTeam is 1 or 2, not 3$/);
});

// Every name the package exports, and every call of its classes, is in its types and README.
test('index.d.ts and the README cover the whole package', () => {
  const types = readFileSync(join(packageDir, 'index.d.ts'), 'utf8');
  const readme = readFileSync(join(packageDir, 'README.md'), 'utf8');
  const missing = [];
  for (const name of Object.keys(kestrava)) if (!new RegExp(`export (const|function|class|type|interface) ${name}\\b`).test(types)) missing.push(`export ${name}`);
  for (const [cls, proto] of [['Match', kestrava.Match.prototype], ['Engine', kestrava.Engine.prototype]])
    for (const name of Object.getOwnPropertyNames(proto).filter((n) => n !== 'constructor')) {
      if (!new RegExp(`\\b${name}\\b`).test(types)) missing.push(`${cls}.${name} in index.d.ts`);
      if (!new RegExp(`\\b${name}\\b`).test(readme)) missing.push(`${cls}.${name} in README.md`);
    }
  assert.deepEqual(missing, []);
});

// kestrava-engine: the Kestrava match engine as WebAssembly, for JavaScript hosts (a browser
// page or node). One match is a Match; it is made from a match file's text (matchFileText
// writes one from a seed and the host's values), moved on with advance() or runToEnd(), and
// read back as numbers and text. The same match file gives the same match, tick for tick, as
// the desktop program.
//
//   import { loadEngine, matchFileText } from 'kestrava-engine';
//   const engine = await loadEngine();
//   const match = engine.open(matchFileText({ seed: 7 }), { headless: true });
//   match.runToEnd();
//   console.log(match.result());   // { goals1, goals2 }
//
// A host's match (engine.newMatch) takes both teams' squads too, and gives the statistics as
// numbers, every player's figures, the events with their players, both teams' sheets and calls,
// the state for a host's own renderer and a result provider of the host's own.
import createKestravaEngine from './kestrava_engine.mjs';
import { readSquads, SquadError, RATINGS } from './squads.mjs';

export { SquadError, RATINGS };

const TACTICS = ['storm', 'attack', 'defence', 'fortress'];
const STATES = ['walk-on', 'play', 'extra-time', 'ended', 'closed'];

export const PITCH_WIDTH = 465;
export const PITCH_HEIGHT = 145;
export const TICK_MS = 50;

// The codes of Match.renderState()'s matchEvent and playPhase: the tick log's MatchEvent and
// PlayPhase columns, as the C interface names them (KESTRAVA_ME_*, KESTRAVA_PP_*).
export const MATCH_EVENT = Object.freeze({
  START: 0, PLAY: 2, GOAL: 3, FREE_KICK_TO_2: 10, FREE_KICK_TO_1: 11, PENALTY_TO_2: 12, PENALTY_TO_1: 13,
  SUBSTITUTION: 20, CORNER_TO_1: 22, CORNER_TO_2: 23, GOAL_KICK_TO_2: 24, GOAL_KICK_TO_1: 25, EXTRA_TIME: 30,
  WALK_ON: 77, WALK_OFF: 78, FINISH: 100, ENDED: 101, WAIT_WALK: 999,
});
export const PLAY_PHASE = Object.freeze({
  OPEN: 0, PENALTY_1: 1, PENALTY_2: 2, FREE_KICK_2_NEAR: 3, FREE_KICK_2: 4, FREE_KICK_1_NEAR: 5, FREE_KICK_1: 6,
  SUB_WALK_OUT: 7, SUB_WALK_BACK: 8, WALK_ON: 20, WALK_OFF: 21,
});
// The entities: 1 team 1's keeper, 2..11 team 1, 12 team 2's keeper, 13..22 team 2, 23 the
// ball; ballHolder is 1..22 or NOBODY. renderState().entities holds ENTITY_FIELDS numbers per
// entity (x, y, vx, vy, hasBall), entity k from (k - 1) * ENTITY_FIELDS.
export const ENTITIES = 23;
export const BALL = 23;
export const NOBODY = 0;
export const ENTITY_FIELDS = 5;
// The name of a code in MATCH_EVENT or PLAY_PHASE ('GOAL'), or undefined for none.
export function codeName(table, code) {
  return Object.keys(table).find((name) => table[name] === code);
}

// A seed drawn at random, 0 .. 2^63-1, as a decimal string (every digit kept).
function randomSeed() {
  const words = new Uint32Array(2);
  if (globalThis.crypto?.getRandomValues) globalThis.crypto.getRandomValues(words);
  else for (let i = 0; i < 2; ++i) words[i] = Math.floor(Math.random() * 2 ** 32);
  return ((BigInt(words[0] & 0x7fffffff) << 32n) | BigInt(words[1])).toString();
}

// A match file for a new match: the seed (0 .. 2^63-1, a number, bigint or decimal string)
// and the host's values as the program's options take them. Without a seed one is drawn at
// random and written into the file, so the file plays the same match every time.
export function matchFileText(values = {}) {
  if (values?.squads !== undefined || values?.userTeam !== undefined)
    throw new TypeError('matchFileText: squads and userTeam are checked by the engine: ' +
      'engine.matchFileText(values) or engine.newMatch(values) write them');
  return headerText(values);
}

function headerText({
  seed,
  cup = false,
  round = 0,
  team1Id = 0,
  team2Id = 0,
  userClub = 0,
  watched = true,
  tactic1 = 'defence',
  tactic2 = 'defence',
  provider = 'zero',
} = {}) {
  const tactic = (t) => (typeof t === 'number' ? TACTICS[t] ?? String(t) : String(t));
  return [
    'kestrava-match 1',
    `seed ${seed ?? randomSeed()}`,
    `competition ${cup ? 'cup' : 'league'}`,
    `round ${round}`,
    `team1-id ${team1Id}`,
    `team2-id ${team2Id}`,
    `user-club ${userClub}`,
    `watched ${watched ? 'yes' : 'no'}`,
    `tactic1 ${tactic(tactic1)}`,
    `tactic2 ${tactic(tactic2)}`,
    `provider ${provider}`,
    'end',
    '',
  ].join('\n');
}

export class MatchFileError extends Error {
  constructor(message) {
    super(message);
    this.name = 'MatchFileError';
  }
}

// A call on a match after its free(): nothing of it is left to read or do.
export class MatchFreedError extends Error {
  constructor() {
    super('the match has been freed (free() gives it back): nothing can be read or done with it any more');
    this.name = 'MatchFreedError';
  }
}

// A close the host's result provider could not answer (it threw, or answered what is no
// score): the close is undone, the match is as it was before it, and the call that closed it
// throws this; `cause` is what the provider threw, if it did.
export class ProviderError extends Error {
  constructor(message, options) {
    super(message, options);
    this.name = 'ProviderError';
  }
}

const OUTCOMES = ['taken', 'match-closed', 'match-finished', 'not-watched'];

// How a value reads in a message.
const shown = (value) => (typeof value === 'string' ? `'${value}'` : String(value));

// The futures' counts as the bridge gives them, as shares of the futures played.
function chancesOf(c) {
  const n = c.futures;
  return {
    futures: n,
    timeMs: c.time,
    minute: c.minute,
    score: c.score,
    cup: c.cup,
    team1Wins: c.wins1 / n,
    draw: c.draws / n,
    team2Wins: c.wins2 / n,
    team1Through: c.through1 / n,
    team2Through: c.through2 / n,
    decidedOnClosing: c.decidedOnClosing / n,
    extraTime: c.extraTime / n,
    expectedGoals: [(c.goals[0] - c.score[0] * n) / n, (c.goals[1] - c.score[1] * n) / n],
    scores: c.scores.map(([goals1, goals2, futures]) => ({ goals1, goals2, futures, share: futures / n })),
    heading: c.heading,
  };
}

// A match the host drops without free() is given back once it is collected: the engine's
// memory for it (the match, its copies for looking back, its provider's entry) comes back.
// What it holds names the module and the handle only, never the Match.
const dropped = typeof FinalizationRegistry === 'function'
  ? new FinalizationRegistry(({ module, handle }) => {
    module.kwProviders?.delete(handle);
    module._kw_close_handle(handle);
  })
  : null;

export class Match {
  #m;
  #handle;
  #provider = null;         // the host's result provider, when it set one
  #providerFailure = null;  // why it could not answer the close under way
  #inProvider = false;
  constructor(module, handle) {
    this.#m = module;
    this.#handle = handle;
    dropped?.register(this, { module, handle }, this);
  }
  // The handle of a match not freed; a freed match throws MatchFreedError for every call.
  get #h() {
    if (!this.#handle) throw new MatchFreedError();
    return this.#handle;
  }
  // The handle for a call that moves or changes the match: refused from its own provider.
  #drive(call) {
    const handle = this.#h;
    if (this.#inProvider)
      throw new Error(`${call}: called from the match's own result provider; a match cannot be driven from ` +
        'inside itself');
    return handle;
  }
  // What a call that may close the match answered: ProviderFailed (-2) is the host's
  // provider's failure, thrown as ProviderError (the close undone).
  #closing(call, answer) {
    if (answer !== -2) return answer;
    const failure = this.#providerFailure;
    this.#providerFailure = null;
    const reason = failure?.reason ?? this.#str(this.#m._kw_error());
    throw new ProviderError(`${call}: ${reason}; the match is as it was before the close`,
      failure?.cause !== undefined ? { cause: failure.cause } : undefined);
  }
  #str(ptr) {
    return this.#m.UTF8ToString(ptr);
  }
  #json(ptr) {
    return JSON.parse(this.#m.UTF8ToString(ptr));
  }

  // ---- Time ----
  get now() { return this.#m._kw_now(this.#h); }
  // The match's own time, pauses not counted: what looking back and match files count in.
  get playTime() { return this.#m._kw_play_time(this.#h); }
  // Runs `ms` (0 .. 3600000) more of the match's time; false once nothing is left to run.
  // Throws TypeError for what is not a number, RangeError for a time it cannot run.
  advance(ms = TICK_MS) {
    if (typeof ms !== 'number' || Number.isNaN(ms))
      throw new TypeError(`advance: the time to run is a number of ms, not ${shown(ms)}`);
    const running = this.#closing('advance', this.#m._kw_advance(this.#drive('advance'), ms));
    if (running < 0) throw new RangeError(this.#str(this.#m._kw_error()));
    return running !== 0;
  }
  runToEnd() {
    this.#closing('runToEnd', this.#m._kw_run_to_end(this.#drive('runToEnd')));
    return this.result();
  }
  get ticks() { return this.#m._kw_ticks(this.#h); }

  // ---- The user's actions (true when taken) ----
  // The user's team plays `tactic` ('storm' .. 'fortress', or 0..3) as the tactic keys do;
  // false when the keys take none now. RangeError for what is no tactic.
  setTactic(tactic) {
    return this.#m._kw_tactic(this.#drive('setTactic'), tacticCode('setTactic', tactic)) !== 0;
  }
  // The user's substitution: pitch row 1..11 off, bench row 1..4 on; false when not taken.
  // RangeError for rows that are none.
  substitute(pitchRow, benchRow = 1) {
    const handle = this.#drive('substitute');
    wholeIn('substitute', 'the pitch row', pitchRow, 1, 11);
    wholeIn('substitute', 'the bench row', benchRow, 1, 4);
    return this.#m._kw_substitute(handle, pitchRow, benchRow) !== 0;
  }
  close() {
    this.#closing('close', this.#m._kw_click_close(this.#drive('close')));
    return this.result();
  }
  click() { this.#m._kw_click(this.#h); }

  // ---- What the viewer sees (the past while looking back) ----
  get minute() { return this.#m._kw_minute(this.#h); }
  get clock() { return this.#str(this.#m._kw_clock(this.#h)); }
  goals(team) { return this.#m._kw_goals(this.#h, team); }
  get banner() { return this.#str(this.#m._kw_banner(this.#h)) || null; }
  get walking() { return this.#m._kw_walking(this.#h); }
  get statisticsOffered() { return (this.#m._kw_links(this.#h) & 1) !== 0; }
  get substitutionsOffered() { return (this.#m._kw_links(this.#h) & 2) !== 0; }
  get state() { return STATES[this.#m._kw_state(this.#h)]; }
  get watched() { return this.#m._kw_watched(this.#h) !== 0; }
  get userTeam() { return this.#m._kw_user_team(this.#h); }
  get header() { return this.#str(this.#m._kw_header(this.#h)); }
  // The statistics screen's rows as it shows them: [title, team 1, team 2] texts
  // (statistics() has the figures as numbers).
  statisticsRows() { return JSON.parse(this.#str(this.#m._kw_statistics(this.#h))); }
  // The sound cues since the last call: "Click", "Goal", "0".."8".
  takeEffects() { return this.#str(this.#m._kw_take_effects(this.#h)).split('\n').filter(Boolean); }

  // ---- Drawing ----
  // The pitch picture (an ImageData or {data} of exactly PITCH_WIDTH x PITCH_HEIGHT RGBA
  // bytes) that frames are drawn over. Throws TypeError or RangeError for any other image.
  setPitch(image) {
    const data = image?.data;
    if (!(data instanceof Uint8Array || data instanceof Uint8ClampedArray))
      throw new TypeError('setPitch: the image is an ImageData or { data: Uint8Array } of RGBA bytes');
    if ((image.width !== undefined && image.width !== PITCH_WIDTH) ||
        (image.height !== undefined && image.height !== PITCH_HEIGHT))
      throw new RangeError(`setPitch: the pitch picture is ${PITCH_WIDTH} x ${PITCH_HEIGHT} pixels, ` +
        `not ${image.width} x ${image.height}`);
    const ptr = this.#m._kw_alloc(Math.max(1, data.length));
    this.#m.HEAPU8.set(data, ptr);
    const taken = this.#m._kw_set_pitch(this.#h, ptr, data.length);
    this.#m._kw_free(ptr);
    if (!taken) throw new RangeError(this.#str(this.#m._kw_error()));
  }
  // Copies the frame as last drawn (the start of the latest tick) into an ImageData.
  drawInto(image) {
    const ptr = this.#m._kw_frame(this.#h);
    if (!ptr) return false;
    image.data.set(this.#m.HEAPU8.subarray(ptr, ptr + PITCH_WIDTH * PITCH_HEIGHT * 4));
    return true;
  }

  // ---- Looking back ----
  seek(ms) { return this.#m._kw_seek(this.#h, ms) !== 0; }
  get viewing() { return this.#m._kw_viewing(this.#h) !== 0; }
  get viewTime() { return this.#m._kw_view_time(this.#h); }
  // Goals, penalties and shots: { kind: 'goal' | 'penalty' | 'shot', time }.
  moments() {
    const kinds = { 1: 'goal', 2: 'penalty', 6: 'shot' };
    return this.#str(this.#m._kw_moments(this.#h))
      .split('\n')
      .filter(Boolean)
      .map((line) => {
        const [kind, time] = line.split(' ').map(Number);
        return { kind: kinds[kind], time };
      });
  }

  // ---- Watching, as the program's window watches a match (the view's watching actions) ----
  // A key as the key table counts it (watchTable().keys, or a character's code point upper
  // case) with its modifier bits; true when taken.
  key(key, modifiers = 0) { return this.#closing('key', this.#m._kw_key(this.#drive('key'), key, modifiers)) !== 0; }
  // One of watchTable().actions; true when taken. RangeError for a number that is no action.
  act(action) {
    const taken = this.#closing('act', this.#m._kw_action(this.#drive('act'), action));
    if (taken < 0) throw new RangeError(this.#str(this.#m._kw_error()));
    return taken !== 0;
  }
  // Moves on `steps` pace steps (a tick's worth of the match's time each): the live match or
  // the past while it is shown; nothing while the time is held. False once the live match has
  // nothing left to run.
  paceSteps(steps) {
    const running = this.#closing('paceSteps', this.#m._kw_pace_steps(this.#drive('paceSteps'), steps));
    if (running < 0) throw new RangeError(this.#str(this.#m._kw_error()));
    return running !== 0;
  }
  // The pace against the wall clock (times real time); set it 0.25..16 (false when refused).
  get pace() { return this.#m._kw_pace(this.#h); }
  setPace(speed) { return this.#m._kw_set_pace(this.#h, speed) !== 0; }
  // Paused, or a side screen in front: the wall clock does not move the match.
  get timeHeld() { return this.#m._kw_time_held(this.#h) !== 0; }
  get paused() { return this.#m._kw_paused(this.#h) !== 0; }
  setPaused(paused) { return this.#m._kw_set_paused(this.#h, paused ? 1 : 0) !== 0; }
  escWaitOver() { this.#m._kw_esc_wait_over(this.#h); }
  setFullScreen(on) { this.#m._kw_set_full_screen(this.#h, on ? 1 : 0); }
  setSound(available, on) { this.#m._kw_set_sound(this.#h, available ? 1 : 0, on ? 1 : 0); }
  // What the watching asks of its face since the last call: [{ name, args }], name one of
  // caption, overlay, esc-wait, full-screen, zoom, sound.
  takeRequests() {
    return this.#str(this.#m._kw_take_requests(this.#h))
      .split('\n')
      .filter(Boolean)
      .map((line) => {
        const [name, ...args] = line.split('\t');
        return { name, args };
      });
  }
  // The side screen in front: null, 'statistics' or 'substitution'.
  get sideScreen() { return [null, 'statistics', 'substitution'][this.#m._kw_side_screen(this.#h)]; }
  // A click on the match screen's statistics or substitutions link; true when its screen opened.
  openSideScreen(which) {
    return this.#m._kw_open_side_screen(this.#h, which === 'statistics' ? 1 : which === 'substitution' ? 2 : 0) !== 0;
  }
  closeSideScreen() { this.#m._kw_close_side_screen(this.#h); }
  // Looks back to the match's time `ms` as the looking-back keys do (a timeline); true when taken.
  lookBackTo(ms) { return this.#m._kw_look_back_to(this.#h, ms) !== 0; }
  // The substitution screen's lists as they stand: { fieldPlayers: [text], bench: [text] }.
  substitutionLists() { return JSON.parse(this.#str(this.#m._kw_substitution_lists(this.#h))); }
  // "Заменить" with the rows selected (from 0, -1 none): 'substituted', 'nothing chosen' (the
  // screen stays open) or 'nobody on the bench'. RangeError when the screen is not open or a
  // row is not in its list.
  chooseSubstitution(pitchRow, benchRow) {
    const answer = this.#m._kw_choose_substitution(this.#h, pitchRow, benchRow);
    if (answer < 0) throw new RangeError(this.#str(this.#m._kw_error()));
    return ['nothing chosen', 'substituted', 'nobody on the bench'][answer];
  }
  // What a screen ('match' or 'statistics') shows of the match: { captions } by control name;
  // the match screen also { visible, banner }.
  screen(which = 'match') {
    return JSON.parse(this.#str(this.#m._kw_screen(this.#h, which === 'statistics' ? 1 : 0)));
  }

  // The live match's moments for a timeline: { live, marks: [{ time, kind, word, team }] },
  // kind goal, set-piece, substitution, tactic or period.
  timeline() { return JSON.parse(this.#str(this.#m._kw_timeline(this.#h))); }

  // ---- Outputs ----
  // The tick log written since the last call (the program's --trace format).
  takeTrace() { return this.#str(this.#m._kw_take_trace(this.#h)); }
  // The match file of the match as played so far.
  matchFile() { return this.#str(this.#m._kw_match_file(this.#h)); }
  // The result handed back (the score shown at the end), or null until the match has closed.
  result() {
    const goals1 = this.#m._kw_final_goals(this.#h, 1);
    if (goals1 < 0) return null;
    return {
      goals1,
      goals2: this.#m._kw_final_goals(this.#h, 2),
      // A cup match's score as decided on closing (never a draw); a league match's final score.
      decidedGoals1: this.#m._kw_decided_goals(this.#h, 1),
      decidedGoals2: this.#m._kw_decided_goals(this.#h, 2),
    };
  }
  // ---- Chances, what-ifs and the commentary ----
  // What `n` (1..100000) futures of the match from now say: copies of it played on unseen to
  // their end, each with a random stream of its own derived from the match's seed, the moment
  // and its number, so the same match, moment and n give the same figures as the program and
  // the library. The match itself is not touched. Shares are 0..1; a cup tie's team1Through,
  // team2Through and decidedOnClosing add up to 1 (0 in a league match); expectedGoals are
  // the goals still to come; scores the final scores, the most frequent first.
  chances(n = 200) {
    return chancesOf(JSON.parse(this.#futures('chances', n, () => this.#m._kw_chances(this.#h, n))));
  }
  // The same futures for a move the user could make now beside those without it: a tactic
  // change ({ tactic: 'storm' | 0..3 }) or a substitution ({ pitchRow: 1..11, benchRow: 1..4 }).
  // { taken, without, with }: taken false when the match would not take the move now (then
  // `with` equals `without`). Both sides play the same futures' numbers, so the difference is
  // the move's rather than chance's.
  whatIf(move, n = 200) {
    let text;
    if (move && 'tactic' in move) {
      const code = typeof move.tactic === 'number' ? move.tactic : TACTICS.indexOf(move.tactic);
      if (!Number.isInteger(code) || code < 0 || code > 3)
        throw new RangeError(`whatIf: the tactic is one of ${TACTICS.join(', ')} or 0..3, not ${shown(move.tactic)}`);
      text = this.#futures('whatIf', n, () => this.#m._kw_what_if_tactic(this.#h, code, n));
    } else if (move && 'pitchRow' in move) {
      const { pitchRow, benchRow = 1 } = move;
      if (!Number.isInteger(pitchRow) || !Number.isInteger(benchRow))
        throw new TypeError(`whatIf: a substitution's rows are whole numbers, not ${shown(pitchRow)} and ${shown(benchRow)}`);
      text = this.#futures('whatIf', n, () => this.#m._kw_what_if_substitution(this.#h, pitchRow, benchRow, n));
    } else {
      throw new TypeError('whatIf: the move is { tactic } or { pitchRow, benchRow }');
    }
    const w = JSON.parse(text);
    return { taken: w.taken, without: chancesOf(w.without), with: chancesOf(w.with) };
  }
  // The running commentary in Russian from line `firstLine` on (a face that has shown lines
  // 0..k-1 asks for commentary(k) and appends): [{ minute, text, event, line }], event the
  // index of the event it tells (null for a milestone of the clock), line "12'  text".
  commentary(firstLine = 0) {
    if (!Number.isInteger(firstLine) || firstLine < 0)
      throw new RangeError(`commentary: the first line is a whole number 0 or more, not ${shown(firstLine)}`);
    return JSON.parse(this.#str(this.#m._kw_commentary(this.#h, firstLine)));
  }
  // A chart of the chances over the match's time: from now on, `n` futures (1..100000; 0
  // stops it) at each new minute of the clock as the match is moved on, from the minute now.
  // takeChart() gives the points counted since the last call, each as chances() gives.
  chartChances(n) {
    if (!Number.isInteger(n) || n < 0 || n > 100000)
      throw new RangeError(`chartChances: the futures a minute are a whole number 0..100000, not ${shown(n)}`);
    this.#m._kw_chart_on(this.#h, n);
  }
  takeChart() { return JSON.parse(this.#str(this.#m._kw_take_chart(this.#h))).map(chancesOf); }
  #futures(call, n, play) {
    if (!Number.isInteger(n) || n < 1 || n > 100000)
      throw new RangeError(`${call}: the futures are a whole number 1..100000, not ${shown(n)}`);
    const text = this.#str(play());
    if (text === '') throw new RangeError(`${call}: ${this.#str(this.#m._kw_error())}`);
    return text;
  }

  // Gives the match back; every call after it throws MatchFreedError (free() again does
  // nothing). Not from the match's own result provider (ignored there: the match is running).
  free() {
    if (!this.#handle || this.#inProvider) return;
    dropped?.unregister(this);
    this.#m.kwProviders?.delete(this.#handle);
    this.#m._kw_close_handle(this.#handle);
    this.#handle = 0;
  }
  get freed() { return !this.#handle; }

  // ---- A host's match: figures, events, both teams' sheets and calls, its own renderer ----
  // These read the match as shown, as the readers above do: the live match, or the past
  // while looking back (seek).

  // The statistics as numbers, each a pair [team 1, team 2]: goals (shown), penalties
  // (awarded), penaltyGoals, shots, freeKicks, corners, possession (per cent of the clock's
  // minutes in which a player of the team had the ball, as the JSON and the screen give it,
  // halves to even; the two need not add up to 100), possessionMinutes (those minutes),
  // tactics ('storm' .. 'fortress', as played now); and minutes, the clock's minutes played.
  statistics() { return this.#json(this.#m._kw_host_statistics(this.#h)); }

  // Every member of team 1 or 2's squad, the pitch list then the bench, with what he did so
  // far (his running spell included): team, member (0-based in the squad), id, name, number
  // (shirt), onPitch, goals, ownGoals, shots, foulsCommitted, foulsSuffered, freeKicks,
  // penalties, corners, touches, minutes, substitutedOn, substitutedOff, distancePixels (pitch
  // pixels, the pitch 465 x 145) and distanceMetres (105/405 m a pixel).
  players(team) { return this.#json(this.#m._kw_host_players(this.#h, teamNumber('players', team))); }

  // Every event so far, in order, with the program's JSON keys in camel case and their one
  // meaning: kind ('goal', 'free_kick', ...), tick, minute, timeMs, team (0: none meant),
  // player (the entity 1..22 he stands at), playerTeam, number (his place in his squad plus
  // one) and his card playerId, playerName, playerShirt; penalty, ownGoal; a substitution's off
  // and on (numbers) with offId, offName, offShirt, onId, onName, onShirt; tactic; score. Every
  // key on every event: null (a team 0) where it means nothing.
  events() { return this.#json(this.#m._kw_host_events(this.#h)); }

  // Team 1 or 2's sheet (the user's by default): pitch rows 1..11, then bench rows, every
  // member once: { place: 'pitch' | 'bench' | 'came-off', row, team, member, id, name, number,
  // entity }. With { at: ms } as it stood at the match's time ms (0 .. playTime), leaving what
  // is shown as it was.
  teamSheet(team = this.userTeam, { at } = {}) {
    const handle = this.#h;
    const t = teamNumber('teamSheet', team);
    if (at === undefined) return this.#json(this.#m._kw_host_team_sheet(handle, t));
    const now = this.playTime;
    if (typeof at !== 'number' || !(at >= 0 && at <= now))
      throw new RangeError(`teamSheet: at is a moment the match has passed (0..${now} ms), not ${shown(at)}`);
    const past = this.viewing ? this.viewTime : null;
    this.#m._kw_seek(handle, at);
    try {
      return this.#json(this.#m._kw_host_team_sheet(handle, t));
    } finally {
      this.#m._kw_seek(handle, past ?? Infinity);
    }
  }

  // The match's state for a host's own renderer, as the tick log's line shows it: { tick,
  // matchEvent (MATCH_EVENT), playPhase (PLAY_PHASE), ballHolder (1..22 or NOBODY), minute (the
  // rules' match minute), entities }, entities a Float64Array of ENTITIES x ENTITY_FIELDS:
  // x, y (pitch pixels from the top left), vx, vy (pixels a tick), hasBall (1: touched the
  // ball last). Pass the object from the last call to refill it instead of making a new one.
  renderState(into) {
    const ptr = this.#m._kw_host_state(this.#h);
    const numbers = new Float64Array(this.#m.HEAPU8.buffer, ptr, 5 + ENTITIES * ENTITY_FIELDS);
    const state = into ?? { entities: new Float64Array(ENTITIES * ENTITY_FIELDS) };
    [state.tick, state.matchEvent, state.playPhase, state.ballHolder, state.minute] = numbers.subarray(0, 5);
    state.entities.set(numbers.subarray(5));
    return state;
  }

  // The host's own calls (its AI manager's) for team 1 or 2, from now on: a tactic ('storm' ..
  // 'fortress', or 0..3) from the next tick, or a substitution of pitch row 1..11 for bench row
  // 1..4 (no more rows than the team's bench has), in its turn with every other (one in
  // progress at a time). Both go into the match file. The answer: 'taken', 'match-closed',
  // 'match-finished' (a substitution from the final whistle on is dropped) or 'not-watched'.
  // RangeError for a team, tactic or row that is none.
  setTacticFor(team, tactic) {
    const handle = this.#drive('setTacticFor');
    const code = tacticCode('setTacticFor', tactic);
    return this.#outcome('setTacticFor', this.#m._kw_host_tactic(handle, teamNumber('setTacticFor', team), code));
  }
  substituteFor(team, pitchRow, benchRow) {
    const handle = this.#drive('substituteFor');
    const t = teamNumber('substituteFor', team);
    wholeIn('substituteFor', 'the pitch row', pitchRow, 1, 11);
    wholeIn('substituteFor', 'the bench row', benchRow, 1, 4);
    return this.#outcome('substituteFor', this.#m._kw_host_substitute(handle, t, pitchRow, benchRow));
  }
  #outcome(call, answer) {
    if (answer < 0) throw new RangeError(`${call}: ${this.#str(this.#m._kw_error())}`);
    return OUTCOMES[answer];
  }

  // The host's result provider, asked when a result is not played out (a league match closed
  // before minute 90, a match not watched, a cup match level when it is closed): called as
  // provider(team1Id, team2Id), it answers at once [goals1, goals2] (or { goals1, goals2 }),
  // whole numbers 0..99. When it throws or answers anything else, the close is undone and the
  // call that closed throws ProviderError; mend it and close again. null gives the match file's
  // own provider back. The answers a close took stay with the match (a look back shows them).
  // It must not drive the match it answers for (such calls throw).
  setResultProvider(provider) {
    const handle = this.#drive('setResultProvider');
    if (provider !== null && typeof provider !== 'function')
      throw new TypeError(`setResultProvider: a provider is a function (or null), not ${shown(provider)}`);
    const m = this.#m;
    if (!m.kwHostProvider) {
      m.kwProviders = new Map();
      m.kwHostProvider = (h, team1Id, team2Id, goals) => m.kwProviders.get(h)?.(team1Id, team2Id, goals) ?? 1;
    }
    this.#provider = provider;
    // Through a weak reference: the module's table must not keep a dropped match alive.
    const match = new WeakRef(this);
    if (provider) m.kwProviders.set(handle, (team1Id, team2Id, goals) => match.deref()?.#ask(team1Id, team2Id, goals) ?? 1);
    else m.kwProviders.delete(handle);
    m._kw_host_set_provider(handle, provider ? 1 : 0);
  }
  // The provider's answer into goals[0..1]: 0 when it gave one, 1 (and why kept) when not.
  #ask(team1Id, team2Id, goals) {
    let answer;
    this.#inProvider = true;
    try {
      answer = this.#provider(team1Id, team2Id);
    } catch (cause) {
      this.#providerFailure = { reason: `the result provider threw: ${cause?.message ?? String(cause)}`, cause };
      return 1;
    } finally {
      this.#inProvider = false;
    }
    const [g1, g2] = Array.isArray(answer) ? answer : [answer?.goals1, answer?.goals2];
    if (!(Array.isArray(answer) ? answer.length === 2 : answer !== null && typeof answer === 'object') ||
        !Number.isInteger(g1) || !Number.isInteger(g2)) {
      const said = answer instanceof Promise ? 'a Promise (it answers at once)' : shownAnswer(answer);
      this.#providerFailure = { reason: `the result provider answered ${said}, not [goals1, goals2] of whole numbers 0..99` };
      return 1;
    }
    // Out of 0..99 the engine refuses it (its one rule for every provider) and says so.
    if (Math.abs(g1) > 2 ** 31 - 1 || Math.abs(g2) > 2 ** 31 - 1) {
      this.#providerFailure = { reason: `the result provider answered ${g1}:${g2}, goals are 0..99` };
      return 1;
    }
    new Int32Array(this.#m.HEAPU8.buffer, goals, 2).set([g1, g2]);
    return 0;
  }
}

function shownAnswer(answer) {
  try {
    return JSON.stringify(answer) ?? String(answer);
  } catch {
    return String(answer);
  }
}

// A tactic's code from its name or code, or RangeError for what is none.
function tacticCode(call, tactic) {
  const code = typeof tactic === 'number' ? tactic : TACTICS.indexOf(tactic);
  if (!Number.isInteger(code) || code < 0 || code >= TACTICS.length)
    throw new RangeError(`${call}: ${shown(tactic)} is no tactic: storm, attack, defence or fortress (or 0..3)`);
  return code;
}

function teamNumber(call, team) {
  if (team !== 1 && team !== 2) throw new RangeError(`${call}: there are teams 1 and 2, not ${shown(team)}`);
  return team;
}

function wholeIn(call, what, value, low, high) {
  if (!Number.isInteger(value) || value < low || value > high)
    throw new RangeError(`${call}: ${what} is ${low}..${high}, not ${shown(value)}`);
}

export class Engine {
  #m;
  constructor(module) { this.#m = module; }
  // A match from a match file: its text, or its bytes as read from a file (a Uint8Array or
  // an ArrayBuffer), which the program's own reader judges as they are. headless: closed as
  // the program's headless run closes it (closeAt as --close-at: a minute 1..100000, 0 for
  // no early close); trace: keep the tick log for takeTrace().
  // Throws MatchFileError with the program's one-line message for a bad file, TypeError or
  // RangeError for a bad argument.
  open(file, { headless = false, closeAt = 0, trace = false } = {}) {
    let bytes;
    if (typeof file === 'string') bytes = new TextEncoder().encode(file);
    else if (file instanceof Uint8Array) bytes = file;
    else if (file instanceof ArrayBuffer) bytes = new Uint8Array(file);
    else throw new TypeError('open: a match file is its text (a string) or its bytes (a Uint8Array or ArrayBuffer)');
    if (typeof closeAt !== 'number') throw new TypeError(`open: closeAt is a minute (a number), not ${shown(closeAt)}`);
    // The reader needs to see no more than this to tell a file too large as such.
    bytes = bytes.subarray(0, this.readLimit);
    const ptr = this.#m._kw_alloc(Math.max(1, bytes.length));
    this.#m.HEAPU8.set(bytes, ptr);
    const handle = this.#m._kw_open(ptr, bytes.length, headless ? 1 : 0, closeAt, trace ? 1 : 0);
    this.#m._kw_free(ptr);
    const message = () => this.#m.UTF8ToString(this.#m._kw_error());
    if (handle < 0) throw new RangeError(`open: ${message()}`);
    if (handle === 0) throw new MatchFileError(message());
    return new Match(this.#m, handle);
  }
  // A match file for a new match of the host's values (as matchFileText takes them) with both
  // teams' squads and the user's team named directly, checked as the library checks them:
  //   squads: { team1, team2 } as a squads file has them (either left out: the default squad)
  //   userTeam: 1 or 2 (left out: by the club ids, as userClub says)
  // Throws SquadError naming the place of a bad squad, MatchFileError for a bad value.
  matchFileText(values = {}) {
    if (values === null || typeof values !== 'object')
      throw new TypeError(`matchFileText: the host's values are an object, not ${shown(values)}`);
    const { squads, userTeam = 0 } = values;
    if (userTeam !== 0 && userTeam !== 1 && userTeam !== 2)
      throw new RangeError(`matchFileText: userTeam is 1 or 2, not ${shown(userTeam)}`);
    const teams = readSquads(squads);
    const m = this.#m;
    const text = (s) => {
      const bytes = new TextEncoder().encode(`${s}\0`);
      const ptr = m._kw_alloc(bytes.length);
      m.HEAPU8.set(bytes, ptr);
      return ptr;
    };
    m._kw_squads_clear();
    teams.forEach((squad, k) => {
      if (!squad) return;
      const name = text(squad.name);
      m._kw_squads_team(k + 1, name);
      m._kw_free(name);
      const ratings = m._kw_alloc(4 * RATINGS.length);
      for (const [bench, list] of [[0, squad.pitch], [1, squad.bench]])
        for (const p of list) {
          const pname = text(p.name);
          new Int32Array(m.HEAPU8.buffer, ratings, RATINGS.length).set(p.ratings);
          m._kw_squads_player(k + 1, bench, p.id, pname, p.number, ratings);
          m._kw_free(pname);
        }
      m._kw_free(ratings);
    });
    const header = new TextEncoder().encode(headerText(values));
    const ptr = m._kw_alloc(header.length);
    m.HEAPU8.set(header, ptr);
    const written = m._kw_host_match_file(ptr, header.length, userTeam);
    m._kw_free(ptr);
    const file = written ? m.UTF8ToString(written) : null;
    const message = m.UTF8ToString(m._kw_error());
    const fault = JSON.parse(m.UTF8ToString(m._kw_squads_fault()));
    m._kw_squads_clear();
    if (file) return file;
    if (fault) throw new SquadError(message, fault);
    // The header is the package's own writing: the line it names means nothing to the host.
    throw new MatchFileError(`matchFileText: ${message.replace(/^line \d+: /, '')}`);
  }
  // A new match of the host's values and squads (as matchFileText), opened as open() opens a
  // match file (with its options).
  newMatch(values = {}, options = {}) { return this.open(this.matchFileText(values), options); }
  // The most bytes of a file open() looks at (one more than a match file may have): a page
  // need read no more of a file than this.
  get readLimit() { return this.#m._kw_read_limit(); }
  // A screen's layout as numbers ('match', 'statistics', 'substitution', 'banner'): its size
  // at its design resolution and its controls, as the program's window builds them.
  layout(screen) {
    const index = ['match', 'statistics', 'substitution', 'banner'].indexOf(screen);
    return JSON.parse(this.#m.UTF8ToString(this.#m._kw_layout(index)));
  }
  // The styles of links and text buttons, plain and under the mouse.
  get textStyles() { return JSON.parse(this.#m.UTF8ToString(this.#m._kw_text_styles())); }
  // The watching's actions, named keys, modifier bits, key table, paces and wall times.
  get watchTable() { return JSON.parse(this.#m.UTF8ToString(this.#m._kw_watch_table())); }
  // The tactics by code: [{ key, name }].
  get tactics() { return JSON.parse(this.#m.UTF8ToString(this.#m._kw_tactics())); }
  // The header a match of this competition and round shows ("Кубок России :  1/4 финала").
  competitionHeader(cup, round) { return this.#m.UTF8ToString(this.#m._kw_competition_header(cup ? 1 : 0, round)); }
  // The chances and commentary panels' texts by name (the page's; the window shows the same).
  get panelTexts() { return JSON.parse(this.#m.UTF8ToString(this.#m._kw_panel_texts())); }
  // Whether a key gives a watching action with any modifiers (its repeats are swallowed).
  isWatchingKey(key) { return this.#m._kw_is_watching_key(key) !== 0; }
  // The action of watchTable().actions a key with its modifiers gives (0: none), as key() looks it up.
  keyAction(key, modifiers = 0) { return this.#m._kw_key_action(key, modifiers); }
}

// Loads the WebAssembly module: in a browser from beside this file, under node from disk
// (or from `wasmBinary` when given). The loader emscripten writes for the web fetches the
// .wasm, which node's fetch cannot do for a file; handing it the bytes works everywhere.
export async function loadEngine({ wasmBinary } = {}) {
  const options = {};
  if (wasmBinary) {
    options.wasmBinary = wasmBinary;
  } else if (typeof process !== 'undefined' && process.versions?.node) {
    const { readFile } = await import('node:fs/promises');
    options.wasmBinary = await readFile(new URL('./kestrava_engine.wasm', import.meta.url));
  }
  return new Engine(await createKestravaEngine(options));
}

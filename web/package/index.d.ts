// Types of kestrava-engine (index.mjs).

export const PITCH_WIDTH: 465;
export const PITCH_HEIGHT: 145;
export const TICK_MS: 50;

/** The codes of RenderState.matchEvent: the tick log's MatchEvent column (KESTRAVA_ME_*). */
export const MATCH_EVENT: Readonly<{
  START: 0; PLAY: 2; GOAL: 3; FREE_KICK_TO_2: 10; FREE_KICK_TO_1: 11; PENALTY_TO_2: 12; PENALTY_TO_1: 13;
  SUBSTITUTION: 20; CORNER_TO_1: 22; CORNER_TO_2: 23; GOAL_KICK_TO_2: 24; GOAL_KICK_TO_1: 25; EXTRA_TIME: 30;
  WALK_ON: 77; WALK_OFF: 78; FINISH: 100; ENDED: 101; WAIT_WALK: 999;
}>;
/** The codes of RenderState.playPhase: the tick log's PlayPhase column (KESTRAVA_PP_*). */
export const PLAY_PHASE: Readonly<{
  OPEN: 0; PENALTY_1: 1; PENALTY_2: 2; FREE_KICK_2_NEAR: 3; FREE_KICK_2: 4; FREE_KICK_1_NEAR: 5; FREE_KICK_1: 6;
  SUB_WALK_OUT: 7; SUB_WALK_BACK: 8; WALK_ON: 20; WALK_OFF: 21;
}>;
/** 1 team 1's keeper, 2..11 team 1, 12 team 2's keeper, 13..22 team 2, 23 the ball. */
export const ENTITIES: 23;
export const BALL: 23;
/** RenderState.ballHolder when nobody has touched the ball. */
export const NOBODY: 0;
/** Numbers per entity in RenderState.entities: x, y, vx, vy, hasBall. */
export const ENTITY_FIELDS: 5;
/** The name of a code in MATCH_EVENT or PLAY_PHASE ('GOAL'), undefined for none. */
export function codeName(table: Readonly<Record<string, number>>, code: number): string | undefined;
/** The ratings in their order: pace, ball_control, passing, shooting, tackling, discipline, goalkeeping. */
export const RATINGS: readonly ['pace', 'ball_control', 'passing', 'shooting', 'tackling', 'discipline', 'goalkeeping'];

export type Tactic = 'storm' | 'attack' | 'defence' | 'fortress';
export type MatchState = 'walk-on' | 'play' | 'extra-time' | 'ended' | 'closed';

export interface HostValues {
  /**
   * 0 .. 2^63-1; a decimal string or a bigint keeps every digit. Without one, a seed is drawn
   * at random and written into the file, so the file plays the same match every time.
   */
  seed?: number | bigint | string;
  cup?: boolean;
  /** League matchday or cup stage code, 0..255. */
  round?: number;
  team1Id?: number;
  team2Id?: number;
  /** The user's club, 0..255: the user's team is team 2 when it equals team2Id. */
  userClub?: number;
  watched?: boolean;
  tactic1?: Tactic | 0 | 1 | 2 | 3;
  tactic2?: Tactic | 0 | 1 | 2 | 3;
  /** Who answers for minutes not played: always 0:0, or the program's random provider. */
  provider?: 'zero' | 'random';
}

export type Rating = 'pace' | 'ball_control' | 'passing' | 'shooting' | 'tackling' | 'discipline' | 'goalkeeping';

/** A player as a squads file (docs/squads.schema.json) has him. */
export interface SquadPlayer {
  /** The host's id, 0..2^53-1, one per player of the team. */
  id: number;
  /** 1..40 characters, no control characters. */
  name: string;
  /** Shirt number 1..99, one per player of the team. */
  number: number;
  /** Whole numbers 1..99; one left out is 50 (every rating 50 plays as no squad). */
  ratings?: Partial<Record<Rating, number>>;
}

export interface Squad {
  /** At most 40 characters; may be left out. */
  name?: string;
  /** Exactly eleven, row 1 the keeper. */
  pitch: SquadPlayer[];
  /** 0..12 (left out: none); a substitution takes bench rows 1..4 of it. */
  bench?: SquadPlayer[];
}

/** Both teams' squads; a team left out plays the default squad ("Игрок 1" .. "Игрок 15"). */
export interface Squads {
  team1?: Squad;
  team2?: Squad;
}

/** A host's match: its values, both squads and the user's team named directly. */
export interface MatchValues extends HostValues {
  squads?: Squads;
  /** The user's team, whatever the club ids (left out: by userClub). */
  userTeam?: 1 | 2;
}

/** Why a squad cannot play, in one line naming the place ("team 2, bench row 3, number: ..."). */
export class SquadError extends Error {
  /** 1 or 2; 0 for the squads as a whole. */
  readonly team: 0 | 1 | 2;
  readonly part: 'team' | 'pitch' | 'bench';
  /** 1-based within the list; 0 for the team. */
  readonly row: number;
  /** 'number', 'rating "pace"', ...; '' for a list or a player as a whole. */
  readonly field: string;
}

/** Any call on a match after its free(). */
export class MatchFreedError extends Error {}

/**
 * A close the host's result provider could not answer: undone, the match as it was before it.
 * `cause` is what the provider threw, if it did.
 */
export class ProviderError extends Error {}

/** The statistics as numbers, each pair [team 1, team 2]. */
export interface Statistics {
  /** As shown. */
  goals: [number, number];
  /** Awarded. */
  penalties: [number, number];
  penaltyGoals: [number, number];
  shots: [number, number];
  freeKicks: [number, number];
  corners: [number, number];
  /**
   * Per cent of the clock's minutes in which a player of the team had the ball, as the JSON
   * and the statistics screen give it (halves to even); the two need not add up to 100.
   */
  possession: [number, number];
  /** Those minutes. */
  possessionMinutes: [number, number];
  /** As each team plays now. */
  tactics: [Tactic, Tactic];
  /** The clock's minutes played. */
  minutes: number;
}

/** What one member of a squad did so far (his running spell included). */
export interface PlayerFigures {
  team: 1 | 2;
  /** 0-based in the squad: the pitch list first, then the bench. */
  member: number;
  /** The host's id (the default squad's players: 1..15). */
  id: number;
  name: string;
  /** Shirt number. */
  number: number;
  onPitch: boolean;
  /** For his team, his touch the last. */
  goals: number;
  /** For the other team, his touch the last. */
  ownGoals: number;
  shots: number;
  foulsCommitted: number;
  foulsSuffered: number;
  /** Given for a foul on him; he takes them. */
  freeKicks: number;
  penalties: number;
  /** Corners he took. */
  corners: number;
  /** Times he reached the ball. */
  touches: number;
  /** Clock minutes on the pitch. */
  minutes: number;
  substitutedOn: number;
  substitutedOff: number;
  /** Ground covered in his steps of play, pitch pixels (the pitch is 465 x 145). */
  distancePixels: number;
  /** The same in metres, at 105/405 m a pixel. */
  distanceMetres: number;
}

/** A player as a team sheet names him. */
export interface PlayerRef {
  team: 1 | 2;
  /** 0-based in the squad, as PlayerFigures.member. */
  member: number;
  id: number;
  name: string;
  /** Shirt number. */
  number: number;
  /** Where he stands (1..22), 0 off the pitch. */
  entity: number;
}

export type EventKind = 'kickoff' | 'goal' | 'penalty' | 'free_kick' | 'corner' | 'goal_kick' | 'shot' |
  'substitution' | 'extra_time' | 'finish' | 'walk_off_ended' | 'closed' | 'tactic';

export interface MatchEvent {
  /** As the JSON names it. */
  kind: EventKind;
  /** The tick it came in (1, 2, ...), as the tick log counts. */
  tick: number;
  /** The clock's minute then. */
  minute: number;
  /** The match's time then: a moment to look back to. */
  timeMs: number;
  /** 1 or 2; 0 where no team is meant. */
  team: 0 | 1 | 2;
  /** As the JSON: the entity he stands at (1..22); a substitution's is the place the two swap at; null for nobody. */
  player: number | null;
  /** His team (for an own goal the other team than the event's); 0 for nobody. */
  playerTeam: 0 | 1 | 2;
  /** His number on his team's sheet: his place in his squad plus one (PlayerFigures.member + 1). */
  number: number | null;
  /** His card: the host's id, name and shirt number (the default squad's "Игрок N"). */
  playerId: number | null;
  playerName: string | null;
  playerShirt: number | null;
  penalty: boolean;
  ownGoal: boolean;
  /** A substitution: the sheet numbers of the one who went off and the one who came on, with their cards. */
  off: number | null;
  offId: number | null;
  offName: string | null;
  offShirt: number | null;
  on: number | null;
  onId: number | null;
  onName: string | null;
  onShirt: number | null;
  /** A tactic change's tactic. */
  tactic: Tactic | null;
  /** The score shown just after it. */
  score: [number, number];
}

export interface SheetPlace extends PlayerRef {
  /** 'bench': has not played; 'came-off': came off and sits in that bench row. */
  place: 'pitch' | 'bench' | 'came-off';
  /** Pitch row 1..11 (1 the keeper's place) or bench row 1.. */
  row: number;
}

/** The match as the tick log's line shows it, in numbers. */
export interface RenderState {
  tick: number;
  /** MATCH_EVENT */
  matchEvent: number;
  /** PLAY_PHASE */
  playPhase: number;
  /** 1..22 or NOBODY. */
  ballHolder: number;
  /** The rules' match minute. */
  minute: number;
  /** ENTITIES x ENTITY_FIELDS: x, y (pitch pixels from the top left), vx, vy (pixels a tick), hasBall (1 or 0). */
  entities: Float64Array;
}

/** What a host's call came to. */
export type CallOutcome = 'taken' | 'match-closed' | 'match-finished' | 'not-watched';

/** Asked for the result when it is not played out: [goals1, goals2] (or an object), whole numbers 0..99, at once. */
export type ResultProvider = (team1Id: number, team2Id: number) => [number, number] | { goals1: number; goals2: number };

/**
 * A match file's text for a new match with these values. Every call without a seed draws a
 * new one (so a new match) and writes it: `seed N` is always in the file.
 */
export function matchFileText(values?: HostValues): string;

export class MatchFileError extends Error {}

export interface OpenOptions {
  /** Close the match as the program's headless run does. */
  headless?: boolean;
  /** With headless: close when the clock reaches this minute, 1..100000 (0: not early); else TypeError or RangeError. */
  closeAt?: number;
  /** Keep the tick log for takeTrace(). */
  trace?: boolean;
}

export interface Result {
  /** The score shown when the match closed. */
  goals1: number;
  goals2: number;
  /** A cup match's score as decided on closing (never a draw); a league match's final score. */
  decidedGoals1: number;
  decidedGoals2: number;
}

export interface Moment {
  kind: 'goal' | 'penalty' | 'shot';
  time: number;
}

export interface PixelImage {
  data: Uint8ClampedArray | Uint8Array;
}

export interface Control {
  name: string;
  kind: 'label' | 'picture' | 'pitch' | 'list';
  left: number;
  top: number;
  width: number;
  height: number;
  text: string;
  fontHeight: number;
  bold: boolean;
  colour: string;
  align: 'left' | 'centre' | 'right';
  fitsText: boolean;
  growsToText: boolean;
  visible: boolean;
  clickable: boolean;
  background: string | null;
  picture: string;
  rowHeight: number;
  rows: string[];
}

export interface ScreenLayout {
  name: string;
  title: string;
  width: number;
  height: number;
  designDpi: number;
  fontHeight: number;
  colour: string;
  navyFrame: boolean;
  navy: string;
  controls: Control[];
  caption: Control | null;
}

export interface TextStyle {
  bold: boolean;
  underline: boolean;
  colour: string | null;
}

export interface WatchTable {
  actions: Record<string, number>;
  keys: Record<string, number>;
  modifiers: Record<'Shift' | 'Control' | 'Alt' | 'Meta' | 'Other', number>;
  bindings: [number, 'any' | 'none' | 'control' | 'not-control', number][];
  paces: number[];
  captionMs: number;
  escWaitMs: number;
}

/** What a match's futures from a moment say (Match.chances). Shares are 0..1. */
export interface Chances {
  futures: number;
  /** The moment they start from (the match's time, ms), the clock's minute and the score then. */
  timeMs: number;
  minute: number;
  score: [number, number];
  cup: boolean;
  /** By the score at the end of play (in a cup tie after extra time, if it comes to that). */
  team1Wins: number;
  draw: number;
  team2Wins: number;
  /** A cup tie: through on the pitch, or left to the host's result provider at the closing; the three add up to 1. 0 in a league match. */
  team1Through: number;
  team2Through: number;
  decidedOnClosing: number;
  extraTime: number;
  /** Goals still to come per team, the mean over the futures. */
  expectedGoals: [number, number];
  /** Every final score reached, the most frequent first. */
  scores: { goals1: number; goals2: number; futures: number; share: number }[];
  /** "Шансы с 28' · 200 исходов" */
  heading: string;
}

export interface WhatIf {
  taken: boolean;
  without: Chances;
  with: Chances;
}

/** A line of the running commentary: `event` is its event's index (null for a milestone of the clock), `line` "12'  text". */
export interface CommentaryLine {
  minute: number;
  text: string;
  event: number | null;
  line: string;
}

export class Match {
  readonly now: number;
  readonly playTime: number;
  readonly ticks: number;
  /**
   * Runs `ms` (0..3600000, default 50) more of the match's time; false once nothing is left
   * to run. TypeError for what is not a number, RangeError for a time it cannot run.
   */
  advance(ms?: number): boolean;
  runToEnd(): Result | null;

  /** The user's team, as the tactic keys; false when not taken now. RangeError for what is no tactic. */
  setTactic(tactic: Tactic | number): boolean;
  /** The user's substitution (pitch row 1..11, bench row 1..4); RangeError for rows that are none. */
  substitute(pitchRow: number, benchRow?: number): boolean;
  close(): Result | null;
  click(): void;

  readonly minute: number;
  readonly clock: string;
  goals(team: 1 | 2): number;
  readonly banner: string | null;
  readonly walking: number;
  readonly statisticsOffered: boolean;
  readonly substitutionsOffered: boolean;
  readonly state: MatchState;
  readonly watched: boolean;
  readonly userTeam: 1 | 2;
  readonly header: string;
  /** The statistics screen's rows as it shows them: [title, team 1, team 2] texts. */
  statisticsRows(): [string, string, string][];
  takeEffects(): string[];

  /** Exactly PITCH_WIDTH x PITCH_HEIGHT RGBA pixels; TypeError or RangeError otherwise. */
  setPitch(image: PixelImage & { width?: number; height?: number }): void;
  drawInto(image: PixelImage): boolean;

  seek(ms: number): boolean;
  readonly viewing: boolean;
  readonly viewTime: number;
  moments(): Moment[];

  /** A key as the key table counts it (a named key's code, or a character upper case) with modifier bits. */
  key(key: number, modifiers?: number): boolean;
  /** One of Engine.watchTable.actions; RangeError for a number that is no action. */
  act(action: number): boolean;
  /** Pace steps of a tick's worth each (0..72000): the live match or the past shown; none while held. */
  paceSteps(steps: number): boolean;
  readonly pace: number;
  /** 0.25..16; false when refused. */
  setPace(speed: number): boolean;
  /** Paused, or a side screen in front. */
  readonly timeHeld: boolean;
  readonly paused: boolean;
  setPaused(paused: boolean): boolean;
  escWaitOver(): void;
  setFullScreen(on: boolean): void;
  setSound(available: boolean, on: boolean): void;
  /** What the watching asks of its face: caption, overlay, esc-wait, full-screen, zoom, sound. */
  takeRequests(): { name: string; args: string[] }[];
  readonly sideScreen: 'statistics' | 'substitution' | null;
  openSideScreen(which: 'statistics' | 'substitution'): boolean;
  closeSideScreen(): void;
  /** Looks back to a time as the looking-back keys do; true when taken. */
  lookBackTo(ms: number): boolean;
  substitutionLists(): { fieldPlayers: string[]; bench: string[] };
  /** Rows from 0 (-1: none); RangeError when the screen is not open or a row is not in its list. */
  chooseSubstitution(pitchRow: number, benchRow: number): 'substituted' | 'nothing chosen' | 'nobody on the bench';
  /** Captions by control name; the match screen also which links show and the banner's word. */
  screen(which?: 'match' | 'statistics'): {
    captions: Record<string, string>;
    visible?: Record<string, boolean>;
    banner?: string | null;
    score?: [number, number];
    tactic?: number;
    paused?: boolean;
    sound?: boolean;
    pauseWorks?: boolean;
    tacticsWork?: boolean;
    lookingBackWorks?: boolean;
  };

  /** The live match's moments for a timeline. */
  timeline(): { live: number; marks: { time: number; kind: 'goal' | 'set-piece' | 'substitution' | 'tactic' | 'period'; word: string; team: number }[] };

  // ---- Chances, what-ifs and the commentary ----
  /**
   * What `n` (1..100000, default 200) futures of the match from now say: copies played on
   * unseen to their end, each with a random stream of its own derived from the match's seed,
   * the moment and its number; the same figures as the program and the library for the same
   * match, moment and n. The match is not touched. RangeError for an n out of range.
   */
  chances(n?: number): Chances;
  /**
   * The same futures for a move the user could make now (a tactic change, or a substitution
   * of pitch row 1..11 for bench row 1..4) beside those without it, played with the same
   * futures' numbers. `taken` false: the match would not take the move now, and `with`
   * equals `without`. TypeError or RangeError for a bad move or n.
   */
  whatIf(move: { tactic: Tactic | number } | { pitchRow: number; benchRow?: number }, n?: number): WhatIf;
  /** The running commentary in Russian from line `firstLine` (default 0) on. */
  commentary(firstLine?: number): CommentaryLine[];
  /** From now on `n` futures (1..100000; 0 stops) at each new minute of the clock as the match moves on. */
  chartChances(n: number): void;
  /** The chart's points counted since the last call. */
  takeChart(): Chances[];

  takeTrace(): string;
  matchFile(): string;
  result(): Result | null;
  /** Gives the match back at once (one dropped without it is given back when it is collected).
   * Every call after it throws MatchFreedError; free() again does nothing. */
  free(): void;
  readonly freed: boolean;

  // A host's match: as shown (the live match, or the past while looking back).
  statistics(): Statistics;
  /** Team 1 or 2's squad, pitch list then bench. RangeError for another team. */
  players(team: 1 | 2): PlayerFigures[];
  events(): MatchEvent[];
  /** The user's team by default; at: a moment passed (0..playTime), leaving what is shown as it was. */
  teamSheet(team?: 1 | 2, options?: { at?: number }): SheetPlace[];
  /** Pass the last state back to refill it. */
  renderState(into?: RenderState): RenderState;
  /** The host's own call for team 1 or 2, from the next tick on; in the match file. */
  setTacticFor(team: 1 | 2, tactic: Tactic | number): CallOutcome;
  /** Pitch row 1..11 for bench row 1..4 (no more than the team's bench), in its turn; in the match file. */
  substituteFor(team: 1 | 2, pitchRow: number, benchRow: number): CallOutcome;
  /** null: the match file's own provider again. A close it fails is undone: ProviderError. */
  setResultProvider(provider: ResultProvider | null): void;
}

export class Engine {
  /**
   * A match from a match file's text or its bytes as read (judged by the program's own reader
   * as they are). MatchFileError with the program's one-line message for a bad file,
   * TypeError or RangeError for a bad argument.
   */
  open(matchFile: string | Uint8Array | ArrayBuffer, options?: OpenOptions): Match;
  /**
   * A match file of the host's values with both squads and the user's team, checked as the
   * library checks them: SquadError naming the place, MatchFileError for a bad value.
   */
  matchFileText(values?: MatchValues): string;
  /** open(engine.matchFileText(values), options). */
  newMatch(values?: MatchValues, options?: OpenOptions): Match;
  /** The most bytes of a file open() looks at (one more than a match file may have). */
  readonly readLimit: number;
  /** A screen's layout as numbers: its size at its design resolution and its controls. */
  layout(screen: 'match' | 'statistics' | 'substitution' | 'banner'): ScreenLayout;
  readonly textStyles: Record<'linkPlain' | 'linkHot' | 'buttonPlain' | 'buttonHot', TextStyle>;
  readonly watchTable: WatchTable;
  readonly tactics: { key: Tactic; name: string }[];
  isWatchingKey(key: number): boolean;
  /** The action (of watchTable.actions) a key with its modifiers gives, 0 for none. ChancesLine
   * and CommentaryLine are a host's own to show: Match.key does not take them. */
  keyAction(key: number, modifiers?: number): number;
  /** The header a match of this competition and round shows. */
  competitionHeader(cup: boolean, round: number): string;
  /** The chances and commentary panels' texts by the name of their place (the page's). */
  readonly panelTexts: Record<string, string>;
}

export function loadEngine(options?: { wasmBinary?: ArrayBuffer | Uint8Array }): Promise<Engine>;
